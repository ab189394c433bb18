/*
 * Checks parseJsonResponse and the cJsonValue view over its result. A fixture routes every logged
 * HTTP error line into m_lines, so each case can check whether exactly one line was logged and how
 * it starts. The cases cover accepted replies, server error replies, broken or zero-byte text, the
 * members and types a parsed document exposes, the nesting limit, and thousands of mutated inputs
 * that must be handled without a crash.
 */
#include <gtest/gtest.h>

#include "net/HttpLog.h"
#include "net/JsonResponse.h"

#include <random>
#include <string>
#include <vector>

namespace
{

std::vector<uint8_t> bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

class JsonResponseTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Each logged line is copied into m_lines; TearDown puts an empty sink back so that later
        // code never calls into a fixture that has been destroyed.
        Engine::setHttpErrorSink([this](std::string_view line) { m_lines.emplace_back(line); });
    }
    void TearDown() override { Engine::setHttpErrorSink({}); }

    std::vector<std::string> m_lines;
};

TEST_F(JsonResponseTest, AcceptsRepliesAndRejectsErrorsAndBrokenText)
{
    struct sCase {
        std::string body;
        bool accepted;
        // The start of the logged line for a rejected body.
        const char* log;
    };
    const std::vector<sCase> cases = {
        {R"({"rs":1,"current_score":250})", true, nullptr},
        {R"([{"user_id":"7","score":900}])", true, nullptr},
        {R"([])", true, nullptr},
        {" \n{\"a\":\"\\u00fc\"}\t", true, nullptr},
        {R"({"errorCode":0})", false, "(EE) Srv response error:"},
        {R"({"errorCode":"3","rs":1})", false, "(EE) Srv response error:"},
        {R"({"errorCode":null})", false, "(EE) Srv response error:"},
        {R"([{"errorCode":5}])", true, nullptr},
        {"", false, "(EE) JSON parse error:"},
        {"<html>500</html>", false, "(EE) JSON parse error:"},
        {R"({"a":1} trailing)", false, "(EE) JSON parse error:"},
        {R"({"a":1)", false, "(EE) JSON parse error:"},
        {std::string("{\"a\":\"x\0y\"}", 11), false, "(EE) JSON parse error:"},
        {"{\"a\":\"\xff\xfe\"}", false, "(EE) JSON parse error:"},
        // A reply is read whole: bytes after a zero byte are never left unread.
        {std::string("{\"a\":1}\0garbage", 15), false, "(EE) JSON parse error:"},
        {std::string("{\"a\":1}\0", 8), false, "(EE) JSON parse error:"},
        {std::string("[1]\0{\"errorCode\":3}", 19), false, "(EE) JSON parse error:"},
        {std::string("\0", 1), false, "(EE) JSON parse error:"},
        {R"({"a":"\u0000"})", true, nullptr},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.body);
        m_lines.clear();
        const std::vector<uint8_t> body = bytes(c.body);
        const std::vector<uint8_t> before = body;
        Engine::cJsonDocument doc;
        EXPECT_EQ(Engine::parseJsonResponse(body, doc), c.accepted);
        EXPECT_EQ(body, before) << "the body is left as it was";
        if (c.accepted) {
            EXPECT_TRUE(m_lines.empty());
            // In every accepted case here the top level is an object or an array.
            EXPECT_TRUE(doc.root().isObject() || doc.root().isArray());
        } else {
            ASSERT_EQ(m_lines.size(), 1u);
            // rfind with position 0 can only match at the start, so a result of 0 means the logged
            // line begins with c.log.
            EXPECT_EQ(m_lines[0].rfind(c.log, 0), 0u) << m_lines[0];
        }
    }
}

TEST_F(JsonResponseTest, TheParsedDocumentHoldsTheReply)
{
    Engine::cJsonDocument doc;
    ASSERT_TRUE(Engine::parseJsonResponse(bytes(R"({"rs":1,"current_score":250})"), doc));
    ASSERT_TRUE(doc.root()["current_score"].isInt());
    EXPECT_EQ(doc.root()["current_score"].getInt(), 250);
}

TEST_F(JsonResponseTest, TheViewGivesEmptyValuesForWhatAValueDoesNotHold)
{
    Engine::cJsonDocument doc;
    ASSERT_TRUE(Engine::parseJsonResponse(
        bytes(R"({"b":"text","a":[1,2.5,"3",4294967296],"c":{"d":true}})"), doc));
    // Values are cheap views held by value; the document must stay alive while they are used.
    const Engine::cJsonValue root = doc.root();
    ASSERT_EQ(root.size(), 3u);
    // Members keep the order of the text.
    EXPECT_EQ(root.memberName(0), "b");
    EXPECT_EQ(root.memberName(1), "a");
    EXPECT_EQ(root.memberValue(0).getString(), "text");
    // A member index past the end, here 3 of 3, gives an empty name and a null value instead of
    // failing.
    EXPECT_EQ(root.memberName(3), "");
    EXPECT_TRUE(root.memberValue(3).isNull());

    const Engine::cJsonValue list = root["a"];
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.at(0).getInt(), 1);
    // 2.5 is a number but not an integer: getInt gives 0 while getDouble still gives 2.5.
    EXPECT_FALSE(list.at(1).isInt());
    EXPECT_EQ(list.at(1).getInt(), 0);
    EXPECT_EQ(list.at(1).getDouble(), 2.5);
    EXPECT_EQ(list.at(2).getInt(), 0) << "a number in a string is text";
    EXPECT_EQ(list.at(2).getString(), "3");
    // 4294967296 is 2^32, one past the largest unsigned 32-bit value, so it is not reported as an
    // int.
    EXPECT_FALSE(list.at(3).isInt()) << "too large for 32 bits";
    // Index 4 is one past the four elements, so the result is null.
    EXPECT_TRUE(list.at(4).isNull());
    // A name lookup on an array, like an index lookup on an object, gives null.
    EXPECT_TRUE(list["x"].isNull());
    EXPECT_EQ(list.memberName(0), "");

    EXPECT_TRUE(root["c"]["d"].getBool());
    // A missing member gives a null value, and any further lookup on it stays null, so chains need
    // no checks between steps.
    EXPECT_TRUE(root["missing"]["deeper"].isNull());
    EXPECT_EQ(root["missing"].size(), 0u);
    EXPECT_EQ(root["b"].getDouble(), 0.0);
    EXPECT_TRUE(Engine::cJsonValue().isNull());
}

TEST_F(JsonResponseTest, AnErrorReplyIsLoggedWithoutControlCharacters)
{
    Engine::cJsonDocument doc;
    EXPECT_FALSE(
        Engine::parseJsonResponse(bytes("{\"errorCode\":1,\"m\":\"a\\nb\",\n\"x\":1}"), doc));
    ASSERT_EQ(m_lines.size(), 1u);
    EXPECT_EQ(m_lines[0].find('\n'), std::string::npos);
}

TEST_F(JsonResponseTest, NestingIsBoundedWithoutExhaustingTheStack)
{
    // nested(3) gives "[[[]]]": depth opening brackets, then as many closing ones.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    Engine::cJsonDocument doc;
    // The limit is inclusive: exactly kMaxJsonDepth levels pass, and one more is refused.
    EXPECT_TRUE(Engine::parseJsonResponse(bytes(nested(Engine::kMaxJsonDepth)), doc));
    EXPECT_FALSE(Engine::parseJsonResponse(bytes(nested(Engine::kMaxJsonDepth + 1)), doc));
    // 4 << 20 is 4,194,304 unclosed brackets; they must be refused by the depth limit before any
    // stack runs out.
    EXPECT_FALSE(Engine::parseJsonResponse(bytes(std::string(4 << 20, '[')), doc));
    // Brackets inside strings are text, not nesting.
    const std::string quoted = "[\"" + std::string(10000, '[') + "\\\"\"]";
    EXPECT_TRUE(Engine::parseJsonResponse(bytes(quoted), doc));
}

TEST_F(JsonResponseTest, RandomAndMutatedBytesNeverCrash)
{
    // A fixed seed makes every round the same on each run, so a failure can be reproduced.
    std::mt19937 random(12345);
    const std::string seeds[] = {
        R"({"rs":1,"current_score":250,"list":[{"user_id":"7","score":-1.5e3}]})",
        R"([{"tournament_id":42,"seconds_to_finish":3600.5,"ok":true,"x":null}])",
        R"({"errorCode":3,"errorMessage":"\u00e9\ud83d\ude00"})",
    };
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = seeds[round % 3];
        // Every fifth round uses 0 to 63 random bytes instead of a mutated seed; a length of 0
        // gives the empty body.
        if (round % 5 == 4) {
            text.assign(random() % 64, '\0');
            for (char& c : text)
                c = static_cast<char>(random());
        } else {
            // One to four edits, each an insert, a delete or a replacement by a JSON punctuation
            // character, so the mutations tend to land near valid syntax.
            for (int edits = 1 + static_cast<int>(random() % 4); edits > 0; --edits) {
                // at may equal the size so that an insert can append; the delete and the
                // replacement check for that case.
                const size_t at = random() % (text.size() + 1);
                switch (random() % 3) {
                case 0:
                    text.insert(at, 1, static_cast<char>(random()));
                    break;
                case 1:
                    if (at < text.size())
                        text.erase(at, 1);
                    break;
                default:
                    if (at < text.size())
                        text[at] = "{}[]\",:\\0e-"[random() % 11];
                }
            }
        }
        Engine::cJsonDocument doc;
        const std::vector<uint8_t> body = bytes(text);
        if (Engine::parseJsonResponse(body, doc)) {
            ++accepted;
            const Engine::cJsonValue root = doc.root();
            EXPECT_TRUE(root.isObject() || root.isArray() || root.isNumber() || root.isString() ||
                        root.isBool() || root.isNull());
        }
    }
    // At least one round must be refused, which shows that the mutations reach the error paths.
    EXPECT_LT(accepted, 3000);
}

} // namespace
