#include "platform/http/JsonObjectStream.h"

namespace ledrovo
{

namespace
{

bool isJsonSpace(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

} // namespace

JsonObjectStream::JsonObjectStream(qsizetype maxValueBytes)
    : _maxValueBytes(maxValueBytes)
{
}

void JsonObjectStream::fail(const char* what) const
{
    throw JsonStreamError(std::string("The text is not one JSON object: ") + what, false);
}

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
                if (_depth == 0) {
                    _valueEnded = true;
                    return index + 1;
                }
            }
            continue;
        }
        if (_isBare) {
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
            if (--_depth == 0) {
                _valueEnded = true;
                return index + 1;
            }
        }
    }
    return size;
}

void JsonObjectStream::endValue(std::vector<JsonStreamValue>& values)
{
    Json value = Json::parse(_text, nullptr, false);
    if (value.is_discarded())
        fail("a value does not parse");
    _text.clear();
    if (!_inArray && value.is_array())
        fail("an array was read whole");
    values.push_back(JsonStreamValue {_key, std::move(value), _inArray});
    ++_valuesRead;
    _place = _inArray ? Place::InArray : Place::AfterMember;
}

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
            const qsizetype end = takeValue(data, index, size);
            _text.append(data + index, size_t(end - index));
            if (qsizetype(_text.size()) > _maxValueBytes)
                throw JsonStreamError("A value of the text is longer than the most one may hold", true);
            index = end;
            if (_valueEnded)
                endValue(values);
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

void JsonObjectStream::finish() const
{
    if (_place != Place::AfterObject)
        fail("it ended before the object did");
}

} // namespace ledrovo
