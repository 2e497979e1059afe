// The shared text rules (platform/db/Text.h) and the one reader of the role
// password file.

#include "platform/db/DatabaseError.h"
#include "platform/db/RolePasswordFile.h"
#include "platform/db/Text.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace lirva;

// Only the ASCII letters a-z and A-Z change case, while digits, '_' and '.' pass through
// unchanged. sameAscii compares under that same folding, so strings of different length never
// match.
TEST(TextCore, CaseFoldingTouchesOnlyAsciiLetters)
{
    EXPECT_EQ(text::upperAscii("lirva_user.t1"), "LIRVA_USER.T1");
    EXPECT_EQ(text::lowerAscii("LIRVA_User"), "lirva_user");
    // "ção" in UTF-8: the bytes above 0x7F stay as they are.
    EXPECT_EQ(text::upperAscii("a\xC3\xA7\xC3\xA3o"), "A\xC3\xA7\xC3\xA3O");
    EXPECT_TRUE(text::sameAscii("Data_Base", "DATA_BASE"));
    EXPECT_FALSE(text::sameAscii("\xC3\xA7", "\xC3\x87")); // ç and Ç are not names
    EXPECT_FALSE(text::sameAscii("abc", "abcd"));
}

// The cases show which bytes count as blanks: space, tab, CR, LF, vertical tab and form feed, at
// either end. Blanks inside the text and bytes above 0x7F are kept, and all-blank or empty input
// gives an empty string.
TEST(TextCore, TrimRemovesAsciiBlanksOnly)
{
    struct Case
    {
        std::string_view in;
        std::string_view out;
    } cases[] = {
        {"  senha  ", "senha"},
        {"\tsenha\r\n", "senha"},
        {"\v\f senha \f", "senha"},
        {"a b", "a b"},                                     // inside stays
        {"\xC2\xA0senha\xC2\xA0", "\xC2\xA0senha\xC2\xA0"}, // a no-break space is text
        {" \t\r\n", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::trimmed(c.in), c.out) << c.in;
}

// Identifiers are wrapped in double quotes and literals in single quotes, and each doubles only
// its own quote character. So the text starting with a quote and "; drop table" stays one
// identifier, a double quote inside a literal is untouched, and an empty literal is just the two
// quotes.
TEST(TextCore, QuotingDoublesTheQuoteInside)
{
    EXPECT_EQ(text::quoteIdentifier("T1"), "\"T1\"");
    EXPECT_EQ(text::quoteIdentifier("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(text::quoteIdentifier("\"; drop table t; --"), "\"\"\"; drop table t; --\"");
    EXPECT_EQ(text::quoteLiteral("it's"), "'it''s'");
    EXPECT_EQ(text::quoteLiteral("''"), "''''''");
    EXPECT_EQ(text::quoteLiteral("a\"b"), "'a\"b'");
    EXPECT_EQ(text::quoteLiteral(""), "''");
}

namespace {

// A temporary folder named after the process id, created on construction and removed with
// everything in it on destruction, so each test starts without the password file.
struct Pasta
{
    Pasta()
        : path(std::filesystem::temp_directory_path() /
               ("lirva-role-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path);
    }
    ~Pasta() { std::filesystem::remove_all(path); }
    void escreve(const std::string& conteudo) const
    {
        // The file is written in binary mode so that "\r\n" reaches it as those two bytes, and the
        // reader's own handling of CR is what gets tested.
        std::ofstream(path / db::kRolePasswordFileName, std::ios::binary) << conteudo;
    }
    std::filesystem::path path;
};

} // namespace

TEST(RolePasswordFile, LineEndsAndBlanksGiveTheSamePassword)
{
    Pasta pasta;
    // Only the first line counts, trimmed of surrounding blanks and of its LF or CRLF ending. A
    // missing final line end, or a second line after the first, gives the same password.
    for (const char* conteudo :
         {"K7Q2M9X4ZP3L8W6R1T5Y0N2B4V6C8\n", "K7Q2M9X4ZP3L8W6R1T5Y0N2B4V6C8\r\n",
          "K7Q2M9X4ZP3L8W6R1T5Y0N2B4V6C8", " K7Q2M9X4ZP3L8W6R1T5Y0N2B4V6C8\t\r\nsecond line\r\n"}) {
        pasta.escreve(conteudo);
        EXPECT_EQ(db::readRolePasswordFile(pasta.path.string()),
                  std::optional<std::string>("K7Q2M9X4ZP3L8W6R1T5Y0N2B4V6C8"))
            << conteudo;
        // A folder named with a trailing slash is the same folder.
        EXPECT_EQ(db::readRolePasswordFile(pasta.path.string() + "/"),
                  std::optional<std::string>("K7Q2M9X4ZP3L8W6R1T5Y0N2B4V6C8"));
    }
}

// An absent file means no password (nullopt). A name that exists but is a folder or a symbolic
// link is an error, even when the link points at a readable regular file.
TEST(RolePasswordFile, MissingFileIsNoPasswordAndAnotherKindOfFileFails)
{
    Pasta pasta;
    EXPECT_EQ(db::readRolePasswordFile(pasta.path.string()), std::nullopt);
    std::filesystem::create_directory(pasta.path / db::kRolePasswordFileName);
    EXPECT_THROW(db::readRolePasswordFile(pasta.path.string()), db::DatabaseError);
    std::filesystem::remove(pasta.path / db::kRolePasswordFileName);
    // Never through a link: the file checked must be the file read.
    std::ofstream(pasta.path / "elsewhere") << "OTHERPASSWORD\n";
    std::filesystem::create_symlink(pasta.path / "elsewhere",
                                    pasta.path / db::kRolePasswordFileName);
    EXPECT_THROW(db::readRolePasswordFile(pasta.path.string()), db::DatabaseError);
}
