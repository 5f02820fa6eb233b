/*
 * Splits a JSON object into its top-level values while the text is still arriving. read() walks
 * each piece with a state machine whose place, key and nesting survive between calls, so a piece
 * may end anywhere, even inside a string or after a backslash. takeValue() only finds where a
 * value's text ends; endValue() then has the JSON library parse that text into a ValueBuilder and
 * appends the result to the caller's list. Pieces must come in order, and finish() after the last
 * one, since read() can't tell that the text stopped early.
 */
#include "platform/http/JsonObjectStream.h"

#include <algorithm>

namespace ledrovo
{

namespace
{

bool isJsonSpace(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

// Builds the value JSON's reading builds, but gathers each object's members before it makes the object, so the
// object is made at its size: grown a member at a time, an object would copy every member it holds, the rows of a
// nested list among them, each time it grew (its members' names are constant, so they are never moved).
class ValueBuilder
{
public:
    // Moves the value out, so it is good for one call, after a parse that succeeded.
    Json take() { return std::move(_value); }

    bool null() { return put(Json(nullptr)); }
    bool boolean(bool value) { return put(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return put(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return put(Json(value)); }
    bool number_float(Json::number_float_t value, const std::string& /*text*/) { return put(Json(value)); }
    bool string(std::string& value) { return put(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return put(Json::binary(std::move(value))); }

    bool start_object(std::size_t /*elements*/)
    {
        _levels.push_back(Level {Json(), _members.size(), true});
        return true;
    }

    // Puts the member in with a null value for now; the put() that follows once its value is read
    // fills it in.
    bool key(std::string& name)
    {
        _members.emplace_back(std::move(name), Json());
        return true;
    }

    // Takes this object's members off the end of `_members`. For {"a":1,"b":{"c":2}} the list is
    // a, b, c when the inner object ends and its `firstMember` is 2: c moves into the new object,
    // the list shrinks to a, b, and put() stores the object in b.
    bool end_object()
    {
        const size_t first = _levels.back().firstMember;
        _levels.pop_back();
        Json object(Json::value_t::object);
        auto& members = object.get_ref<Json::object_t&>();
        members.reserve(_members.size() - first);
        for (size_t index = first; index < _members.size(); ++index) {
            auto& [name, value] = _members[index];
            // A name given twice keeps its first place and its last value, as JSON's own reading keeps it.
            const auto given = std::find_if(
                members.begin(), members.end(), [&name = name](const auto& member) { return member.first == name; });
            if (given != members.end())
                given->second = std::move(value);
            else
                members.Container::emplace_back(std::move(name), std::move(value));
        }
        // Must come before put(), which fills the last entry of `_members`: that has to be the
        // parent's waiting member again, not one of this object's.
        _members.erase(_members.begin() + std::ptrdiff_t(first), _members.end());
        return put(std::move(object));
    }

    bool start_array(std::size_t /*elements*/)
    {
        _levels.push_back(Level {Json::array(), 0, false});
        return true;
    }

    bool end_array()
    {
        Json array = std::move(_levels.back().array);
        // The level is dropped first so that put() sees the parent, not the array that just ended.
        _levels.pop_back();
        return put(std::move(array));
    }

    // Returning false makes sax_parse() return false rather than throw, and endValue() turns that
    // into a JsonStreamError.
    bool
    parse_error(std::size_t /*position*/, const std::string& /*token*/, const nlohmann::detail::exception& /*error*/)
    {
        return false;
    }

private:
    // An object or array that is still open; the last one in `_levels` is the innermost.
    struct Level
    {
        // The elements of a list; unused for an object, whose members wait in _members from firstMember on.
        Json array;
        size_t firstMember = 0;
        bool isObject = false;
    };

    // Hands a finished value to whatever encloses it: the innermost open array or object, or the
    // result itself when nothing is open.
    bool put(Json&& value)
    {
        if (_levels.empty())
            _value = std::move(value);
        else if (_levels.back().isObject)
            _members.back().second = std::move(value);
        else
            _levels.back().array.get_ref<Json::array_t&>().push_back(std::move(value));
        return true;
    }

    Json _value {};
    std::vector<Level> _levels {};
    // Members of all the open objects in one list, outer ones first; each object's own start at
    // its level's `firstMember`.
    std::vector<std::pair<std::string, Json>> _members {};
};

} // namespace

JsonObjectStream::JsonObjectStream(qsizetype maxValueBytes)
    : _maxValueBytes(maxValueBytes)
{
}

// For malformed text, hence the false; the length checks in read() throw with true instead, so a
// caller can tell the two apart.
void JsonObjectStream::fail(const char* what) const
{
    throw JsonStreamError(std::string("The text is not one JSON object: ") + what, false);
}

// Consumes nothing: the caller leaves its index on the value's first character, which takeValue()
// needs to see in order to tell what kind of value it is.
void JsonObjectStream::startValue()
{
    _place = Place::InValue;
    _text.clear();
    _isBare = false;
    _depth = 0;
    _inString = false;
    _escaped = false;
    _valueEnded = false;
}

qsizetype JsonObjectStream::takeValue(const char* data, qsizetype at, qsizetype size)
{
    qsizetype index = at;
    // An empty `_text` means this is the value's first character: a value that goes on into
    // another piece has left at least that character there.
    if (_text.empty()) {
        const char first = data[index];
        _isBare = first != '{' && first != '[' && first != '"';
    }
    for (; index < size; ++index) {
        const char character = data[index];
        if (_inString) {
            if (_escaped) {
                _escaped = false;
            } else if (character == '\\') {
                _escaped = true;
            } else if (character == '"') {
                _inString = false;
                // A string at depth 0 is the whole value; deeper down it is only a part of one,
                // and brackets inside it are not counted.
                if (_depth == 0) {
                    _valueEnded = true;
                    return index + 1;
                }
            }
            continue;
        }
        if (_isBare) {
            // A number or literal has no end mark of its own, so it ends before the character that
            // follows, which is left for the next state. In "12,7" from 0 the answer is 2, the
            // index of the comma.
            if (character == ',' || character == '}' || character == ']' || isJsonSpace(character)) {
                _valueEnded = true;
                return index;
            }
            continue;
        }
        if (character == '"') {
            _inString = true;
        } else if (character == '{' || character == '[') {
            ++_depth;
        } else if (character == '}' || character == ']') {
            // Both kinds of bracket share one count, so a mismatched pair such as "[}" gets
            // through here and is refused by the parser in endValue().
            if (--_depth == 0) {
                _valueEnded = true;
                return index + 1;
            }
        }
    }
    return size;
}

void JsonObjectStream::endValue(const char* first, const char* last, std::vector<JsonStreamValue>& values)
{
    ValueBuilder builder;
    if (!Json::sax_parse(first, last, &builder))
        fail("a value does not parse");
    Json value = builder.take();
    // Only after the parse, because `first` and `last` may point into `_text`. Clearing also frees
    // the stream of the value before the next one starts.
    _text.clear();
    if (!_inArray && value.is_array())
        fail("an array was read whole");
    // `_key` is copied, not moved, since every further element of the same array needs it.
    values.push_back(JsonStreamValue {_key, std::move(value), _inArray});
    ++_valuesRead;
    _place = _inArray ? Place::InArray : Place::AfterMember;
}

// Only appends to `values`, so the caller empties the list between pieces. Some steps change
// `_place` without moving `index`, which lets the next state look at the same character.
void JsonObjectStream::read(const QByteArray& piece, std::vector<JsonStreamValue>& values)
{
    const char* data = piece.constData();
    const qsizetype size = piece.size();
    qsizetype index = 0;
    while (index < size) {
        const char character = data[index];
        switch (_place) {
        case Place::BeforeObject:
            if (character == '{')
                _place = Place::BeforeFirstKey;
            else if (!isJsonSpace(character))
                fail("it does not start with \"{\"");
            ++index;
            break;
        case Place::BeforeFirstKey:
        case Place::BeforeKey:
            if (character == '"') {
                _place = Place::InKey;
                _key.clear();
                _keyEscaped = false;
            } else if (character == '}' && _place == Place::BeforeFirstKey) {
                _place = Place::AfterObject;
            } else if (!isJsonSpace(character)) {
                fail("a member has no name");
            }
            ++index;
            break;
        case Place::InKey:
            // The backslash is kept in `_key` along with the character after it, so an escaped
            // quote doesn't end the name and the raw text can be decoded once it is whole.
            if (_keyEscaped) {
                _keyEscaped = false;
                _key.push_back(character);
            } else if (character == '\\') {
                _keyEscaped = true;
                _key.push_back(character);
            } else if (character == '"') {
                // A name with escapes is read as JSON reads it.
                if (_key.find('\\') != std::string::npos) {
                    const Json name = Json::parse("\"" + _key + "\"", nullptr, false);
                    if (!name.is_string())
                        fail("a member's name does not parse");
                    _key = name.get<std::string>();
                }
                _place = Place::BeforeColon;
            } else {
                _key.push_back(character);
            }
            if (qsizetype(_key.size()) > _maxValueBytes)
                throw JsonStreamError("A member's name is longer than the most one may hold", true);
            ++index;
            break;
        case Place::BeforeColon:
            if (character == ':')
                _place = Place::BeforeValue;
            else if (!isJsonSpace(character))
                fail("a member's name is not followed by \":\"");
            ++index;
            break;
        case Place::BeforeValue:
            if (isJsonSpace(character)) {
                ++index;
            } else if (character == '[') {
                // The array itself is never handed out, only its elements, so a member holding []
                // yields no value at all.
                _inArray = true;
                _place = Place::InArray;
                ++index;
            } else {
                _inArray = false;
                startValue();
            }
            break;
        case Place::InArray:
            if (isJsonSpace(character) || character == ',') {
                ++index;
            } else if (character == ']') {
                _inArray = false;
                _place = Place::AfterMember;
                ++index;
            } else {
                startValue();
            }
            break;
        case Place::InValue: {
            // With a limit of 10, 7 bytes waiting in `_text` and 4 more here make 11 and throw;
            // exactly 10 passes. The check comes before the append, so `_text` never grows past
            // the limit.
            const qsizetype end = takeValue(data, index, size);
            if (qsizetype(_text.size()) + (end - index) > _maxValueBytes)
                throw JsonStreamError("A value of the text is longer than the most one may hold", true);
            if (_valueEnded && _text.empty()) {
                // The whole value lies in this piece: read where it lies.
                endValue(data + index, data + end, values);
            } else {
                _text.append(data + index, size_t(end - index));
                if (_valueEnded)
                    endValue(_text.data(), _text.data() + _text.size(), values);
            }
            // `end` may equal `index`, when a number filled the last piece and this one opens with
            // the comma; `_place` has changed by then, so the loop still moves on.
            index = end;
            break;
        }
        case Place::AfterMember:
            if (character == ',')
                _place = Place::BeforeKey;
            else if (character == '}')
                _place = Place::AfterObject;
            else if (!isJsonSpace(character))
                fail("a member is not followed by \",\" or \"}\"");
            ++index;
            break;
        case Place::AfterObject:
            if (!isJsonSpace(character))
                fail("something follows the object");
            ++index;
            break;
        }
    }
}

// Fails for an empty text too, as `_place` is then still BeforeObject.
void JsonObjectStream::finish() const
{
    if (_place != Place::AfterObject)
        fail("it ended before the object did");
}

} // namespace ledrovo
