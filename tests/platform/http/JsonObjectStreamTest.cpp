#include "platform/http/JsonObjectStream.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

// The values read from `text` cut into pieces of `pieceBytes`, as "key=value" for a member and "key[]=value"
// for an element, in order.
std::vector<std::string> readInPieces(const std::string& text, qsizetype pieceBytes, qsizetype maxValueBytes = 1024)
{
    JsonObjectStream stream(maxValueBytes);
    std::vector<JsonStreamValue> values;
    for (qsizetype at = 0; at < qsizetype(text.size()); at += pieceBytes)
        stream.read(QByteArray::fromStdString(text.substr(size_t(at), size_t(pieceBytes))), values);
    stream.finish();
    std::vector<std::string> read;
    for (const JsonStreamValue& value : values)
        read.push_back(value.key + (value.isElement ? "[]=" : "=") + value.value.dump());
    return read;
}

struct StreamCase
{
    const char* name;
    std::string text;
    std::vector<std::string> values;
};

class JsonObjectStreamReads : public ::testing::TestWithParam<StreamCase>
{
};

// Whatever the pieces' size, down to one byte, the same values come out: the text's structure never depends
// on where a piece ends (inside a string, an escape, a number, a name).
TEST_P(JsonObjectStreamReads, theSameValuesWhereverThePiecesEnd)
{
    const StreamCase& streamCase = GetParam();
    for (const qsizetype pieceBytes : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7), qsizetype(4096)}) {
        SCOPED_TRACE(pieceBytes);
        EXPECT_EQ(readInPieces(streamCase.text, pieceBytes), streamCase.values);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    JsonObjectStreamReads,
    ::testing::Values(
        StreamCase {"emptyObject", " {} ", {}},
        StreamCase {
            "scalarsAndElements",
            R"({"changes":[{"a":1},{"b":[2,3]}],"current_version":42,"flag":true,"none":null})",
            {R"(changes[]={"a":1})", R"(changes[]={"b":[2,3]})", "current_version=42", "flag=true", "none=null"}},
        StreamCase {"stringsWithBracketsQuotesAndEscapes",
                    R"({"rows":["a]}\"{[",{"t":"x\\"},"\u062e"],"k\"ey":"v"})",
                    {R"(rows[]="a]}\"{[")", R"(rows[]={"t":"x\\"})", "rows[]=\"\xd8\xae\"", "k\"ey=\"v\""}},
        StreamCase {"whitespaceEverywhereAndEmptyArrays",
                    "{\n \"a\" : [ ] ,\r\n\t\"b\" :[ -1.5e3 , 0 ] }\n",
                    {"b[]=-1500.0", "b[]=0"}},
        StreamCase {"nestedArraysAreElementsWhole", R"({"m":[[1,[2]],[]]})", {"m[]=[1,[2]]", "m[]=[]"}}),
    [](const auto& row) { return std::string(row.param.name); });

// Each element comes out as JSON's own reading reads its text: the same values, the members in the order given, a
// name given twice in its first place with its last value.
TEST(JsonObjectStreamValues, areWhatJsonReadsOfTheirText)
{
    const std::vector<std::string> elements {
        R"({"id":"a","lines":[{"n":1,"x":{"y":[1,2,{"z":null}]}},{"n":2}],"total":12.5,"ok":false})",
        R"({"b":1,"a":2,"b":3,"c":{"d":1,"d":{"e":2}}})",
        R"({"big":18446744073709551615,"small":-9223372036854775808,"f":-0.0,"e":1e308,"s":"\u00e9\"\\\/\n"})",
        R"({"":"empty name","o":{},"l":[],"ll":[[],[{}]]})",
        R"([{"a":[{"b":[{"c":[1]}]}]},"x",3])",
        R"("text")",
        "-12",
        std::string(200, '[') + std::string(200, ']'),
    };
    std::string text = R"({"rows":[)";
    for (size_t index = 0; index < elements.size(); ++index)
        text += (index > 0 ? "," : "") + elements[index];
    text += "]}";
    for (const qsizetype pieceBytes : {qsizetype(5), qsizetype(4096)}) {
        SCOPED_TRACE(pieceBytes);
        JsonObjectStream stream(4096);
        std::vector<JsonStreamValue> values;
        for (qsizetype at = 0; at < qsizetype(text.size()); at += pieceBytes)
            stream.read(QByteArray::fromStdString(text.substr(size_t(at), size_t(pieceBytes))), values);
        stream.finish();
        ASSERT_EQ(values.size(), elements.size());
        for (size_t index = 0; index < elements.size(); ++index) {
            const Json expected = Json::parse(elements[index]);
            EXPECT_EQ(values[index].value, expected) << elements[index];
            EXPECT_EQ(values[index].value.dump(), expected.dump()) << elements[index];
        }
    }
}

struct BrokenCase
{
    const char* name;
    std::string text;
};

class JsonObjectStreamRefuses : public ::testing::TestWithParam<BrokenCase>
{
};

// Text that is not one whole object fails, and so does a value past the limit, however long the text goes on.
TEST_P(JsonObjectStreamRefuses, textThatIsNotOneWholeObject)
{
    EXPECT_THROW(readInPieces(GetParam().text, 3, 64), JsonStreamError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    JsonObjectStreamRefuses,
    ::testing::Values(BrokenCase {"anArray", "[1,2]"},
                      BrokenCase {"cutShort", R"({"changes":[{"a":1})"},
                      BrokenCase {"aBrokenElement", R"({"changes":[{"a":}]})"},
                      BrokenCase {"trailingText", R"({"a":1} {"b":2})"},
                      BrokenCase {"aMissingColon", R"({"a" 1})"},
                      BrokenCase {"aTrailingComma", R"({"a":1,})"},
                      BrokenCase {"aValueAboveTheLimit", R"({"pad":")" + std::string(200, 'x') + R"("})"},
                      BrokenCase {"anElementAboveTheLimit", R"({"rows":[")" + std::string(200, 'x') + R"("]})"},
                      BrokenCase {"aBareWordAsValue", R"({"a":nope})"},
                      BrokenCase {"aNumberPastWhatADoubleHolds", R"({"rows":[{"a":1e999}]})"},
                      BrokenCase {"anObjectNotClosed", R"({"rows":[{"a":{"b":1}]})"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
