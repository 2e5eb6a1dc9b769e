// Writes keyed values as text that can be appended to a MEL command as its arguments: every value is followed by
// one blank; texts are MEL string literals (quoted, escaped), numbers are written so that they read back exactly.
#pragma once

#include "Private/GuideEditing/IValueWriter.h"

#include <sstream>
#include <string>

namespace Zantiv::Plugins::Hirsuvel
{

class StringValueWriter : public Zantiv::Hirsuvel::IValueWriter
{
public:
    /// The shortest decimal text that reads back as the same double.
    void Write(double value) override;
    /// A null text is written as "".
    void Write(const wchar_t* text) override;
    /// The three components, each the shortest text that reads back as the same float.
    void Write(const Zantiv::Hirsuvel::Vector3& value) override;
    void Write(int value) override;
    /// A word as it stands (no quotes), followed by a blank: for words known to need no quoting.
    void WriteRaw(const wchar_t* word);

    /// The text written so far.
    std::wstring GetText() const { return stream_.str(); }

private:
    std::wostringstream stream_;
};

} // namespace Zantiv::Plugins::Hirsuvel
