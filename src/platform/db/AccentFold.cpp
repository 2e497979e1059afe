#include "platform/db/AccentFold.h"

#include <cstdint>

namespace lirva::db {

namespace {

// Every accented letter of the table is two bytes long in UTF-8 (U+00C0 to
// U+017F); the plain letter at the same place is its base letter.
constexpr std::string_view Accented = "ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäåçèéêëìíîïñòóôõöùúûüýÿ"
                                      "ĀāĂăĄąĆćĈĉĊċČčĎďĒēĔĕĖėĘęĚěĜĝĞğĠġĢģĤĥĨĩĪīĬĭĮįİĴĵĶķĹĺĻļĽľ"
                                      "ŃńŅņŇňŌōŎŏŐőŔŕŖŗŘřŚśŜŝŞşŠšŢţŤťŨũŪūŬŭŮůŰűŲųŴŵŶŷŸŹźŻżŽž";
constexpr std::string_view Plain = "AAAAAACEEEEIIIINOOOOOUUUUYaaaaaaceeeeiiiinooooouuuuyy"
                                   "AaAaAaCcCcCcCcDdEeEeEeEeEeGgGgGgGgHhIiIiIiIiIJjKkLlLlLl"
                                   "NnNnNnOoOoOoRrRrRrSsSsSsSsTtTtUuUuUuUuUuUuWwYyYZzZzZz";
static_assert(Accented.size() == 2 * Plain.size());

// The plain letter of each code point from U+00C0 to U+017F, 0 where the
// code point is not in the table.
struct Lookup
{
    char plain[0x180 - 0xC0] = {};
    constexpr Lookup()
    {
        for (std::size_t i = 0; i < Plain.size(); ++i) {
            const auto b0 = std::uint8_t(Accented[2 * i]);
            const auto b1 = std::uint8_t(Accented[2 * i + 1]);
            const unsigned codePoint = ((b0 & 0x1Fu) << 6) | (b1 & 0x3Fu);
            plain[codePoint - 0xC0] = Plain[i];
        }
    }
};
constexpr Lookup Table;

} // namespace

const std::string& accentedLetters()
{
    static const std::string text(Accented);
    return text;
}

const std::string& plainLetters()
{
    static const std::string text(Plain);
    return text;
}

std::string withoutAccents(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b0 = std::uint8_t(text[i]);
        // Lead bytes 0xC3 to 0xC5 open the two-byte forms of U+00C0..U+017F.
        if (b0 >= 0xC3 && b0 <= 0xC5 && i + 1 < text.size()) {
            const auto b1 = std::uint8_t(text[i + 1]);
            if ((b1 & 0xC0u) == 0x80u) {
                const unsigned codePoint = ((b0 & 0x1Fu) << 6) | (b1 & 0x3Fu);
                if (codePoint >= 0xC0 && codePoint < 0x180 && Table.plain[codePoint - 0xC0]) {
                    out += Table.plain[codePoint - 0xC0];
                    ++i;
                    continue;
                }
            }
        }
        out += char(b0);
    }
    return out;
}

} // namespace lirva::db
