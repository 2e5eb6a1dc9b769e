// Base64 vectors, skipped characters and buffer limits.
#include "NativeTools/Base64.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Base64Tests
{

using namespace Zantiv;

TEST(Base64, StandardVectors)
{
    // The test vectors of the Base64 standard, and a byte string covering every value.
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"},
                                                           {"abc", "YWJj"},
                                                           {"ab", "YWI="},
                                                           {"a", "YQ=="}};
    for (const auto& [plain, encoded] : vectors)
    {
        // The length is passed explicitly, so the terminating zero is not encoded.
        EXPECT_EQ(ToBase64(plain, static_cast<std::uint32_t>(std::strlen(plain))), encoded) << plain;
        EXPECT_EQ(FromBase64(encoded), plain) << encoded;
    }
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    // The data contain a zero byte, so the size must be given rather than measured.
    const std::string encoded = ToBase64(all.data(), 256);
    EXPECT_EQ(encoded.substr(0, 8), "AAECAwQF");
    // 256 bytes are 85 groups of three and one byte over. Bytes FC FD FE give "/P3+", and the
    // single FF gives "/w==" with two padding signs.
    EXPECT_EQ(encoded.substr(encoded.size() - 8), "/P3+/w==");
    EXPECT_EQ(FromBase64(encoded), all);
    // The bits 111110 111111 1111 give 62, 63 and, filled up with two zero bits, 60: the
    // characters +, / and 8.
    EXPECT_EQ(ToBase64("\xFB\xFF", 2), "+/8=");
}

TEST(Base64, CharactersOutsideTheAlphabetAreSkipped)
{
    EXPECT_EQ(FromBase64("YW Jj\n"), "abc");
    // Bytes above 127 are skipped, and so is a padding sign in the middle: it does not end the
    // decoding.
    EXPECT_EQ(FromBase64("Y\xC3\xA9W=J\tj"), "abc");
    EXPECT_EQ(FromBase64("YQ=="), "a");
    EXPECT_EQ(FromBase64("===="), "");
    EXPECT_EQ(FromBase64("Y"), ""); // six bits make no byte
}

TEST(Base64, BufferCapacity)
{
    unsigned char buffer[4] = {0, 0, 0xEE, 0xEE};
    // The return value is the full decoded length, 3, even though only 2 bytes fit. A result above
    // the capacity tells the caller that the output was cut.
    EXPECT_EQ(FromBase64("YWJj", buffer, 2), 3);
    EXPECT_EQ(buffer[0], 0x61);
    EXPECT_EQ(buffer[1], 0x62);
    EXPECT_EQ(buffer[2], 0xEE); // nothing is written past the capacity
    EXPECT_EQ(FromBase64("YWJj", buffer, 3), 3);
    EXPECT_EQ(buffer[2], 0x63);
    EXPECT_EQ(FromBase64("", buffer, 0), 0);
    // With capacity 0 the call only measures the length.
    EXPECT_EQ(FromBase64("YQ==", buffer, 0), 1);
}

} // namespace Base64Tests
