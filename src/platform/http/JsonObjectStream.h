#pragma once

// Reads a JSON object that arrives in pieces, one top-level member at a time: each element of a member that holds
// an array is handed out on its own as soon as it is whole, any other member's value whole. It holds no more than
// the value being read, so an answer of any length is read in the memory of its largest element.
//
//     JsonObjectStream stream(maxValueBytes);
//     std::vector<JsonStreamValue> values;
//     stream.read(piece, values);          // as each piece comes
//     stream.finish();                     // throws unless the object ended

#include "platform/http/Json.h"

#include <QByteArray>

#include <stdexcept>
#include <string>
#include <vector>

namespace ledrovo
{

// Text that is not one JSON object, or a value past the stream's limit.
class JsonStreamError : public std::runtime_error
{
public:
    JsonStreamError(const std::string& what, bool tooLong)
        : std::runtime_error(what)
        , isTooLong(tooLong)
    {
    }

    // A value longer than the stream's limit, rather than text that is no JSON object.
    bool isTooLong;
};

struct JsonStreamValue
{
    // The top-level member the value belongs to.
    std::string key {};
    Json value {};
    // True: one element of the member's array; false: the member's whole value (not an array).
    bool isElement = false;
};

class JsonObjectStream
{
public:
    // `maxValueBytes`: the longest text one value (an element, or a member that is no array) may have.
    explicit JsonObjectStream(qsizetype maxValueBytes);

    // Reads a piece of the text and appends the values it completed, in order. Throws JsonStreamError.
    void read(const QByteArray& piece, std::vector<JsonStreamValue>& values);
    // The text ended: throws JsonStreamError unless it held one whole object.
    void finish() const;
    // The values handed out so far.
    qint64 valuesRead() const { return _valuesRead; }

private:
    enum class Place
    {
        BeforeObject,
        BeforeFirstKey, // after "{"
        BeforeKey, // after ","
        InKey,
        BeforeColon,
        BeforeValue, // after ":"
        InArray, // before an element, "," or "]"
        InValue, // the text of a value (an element or a member's value)
        AfterMember, // before "," or "}"
        AfterObject,
    };

    // Takes what belongs to the value being read from `data`, from `at` on; answers where the value's text ended
    // (past its last character), or `size` when it goes on in the next piece.
    qsizetype takeValue(const char* data, qsizetype at, qsizetype size);
    // Reads the value whose text runs from `first` to `last` and hands it out.
    void endValue(const char* first, const char* last, std::vector<JsonStreamValue>& values);
    void startValue();
    [[noreturn]] void fail(const char* what) const;

    qsizetype _maxValueBytes = 0;
    Place _place = Place::BeforeObject;
    std::string _key {};
    std::string _text {};
    bool _inArray = false;
    // Within the value's text: a number or a literal (ended by what follows it), nesting depth, inside a
    // string, after a backslash in one.
    bool _isBare = false;
    int _depth = 0;
    bool _inString = false;
    bool _escaped = false;
    bool _valueEnded = false;
    bool _keyEscaped = false;
    qint64 _valuesRead = 0;
};

} // namespace ledrovo
