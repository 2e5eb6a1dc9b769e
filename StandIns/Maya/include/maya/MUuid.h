// A node's universally unique identifier, as text in the 8-4-4-4-12 hexadecimal form scene files keep.
#pragma once

#include <string>

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MUuid
{
public:
    /// An invalid (empty) UUID.
    MUuid();
    /// A UUID from its text; invalid (and a kInvalidParameter status) when the text is not one.
    MUuid(const MString& text, MStatus* status = nullptr);
    MUuid(const MUuid& other);
    MUuid& operator=(const MUuid& other);
    ~MUuid();

    bool valid() const;
    MString asString() const;
    /// Makes this a new random UUID.
    void generate();
    MStatus copy(const MUuid& other);
    bool operator==(const MUuid& other) const { return text_ == other.text_; }
    bool operator!=(const MUuid& other) const { return text_ != other.text_; }

private:
    std::string text_;
};
