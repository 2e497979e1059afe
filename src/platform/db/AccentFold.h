#pragma once
// Letters compared without their accents: a person looking for "joao" means
// "São João" as well. One table serves the server-side fold of the lookups
// (the two texts of a TRANSLATE) and every fold on the client, so both sides
// always agree on which letters lose their accent.

#include <string>
#include <string_view>

namespace lirva::db {

// The accented Latin letters of Latin-1 and Latin Extended-A (both cases)
// whose canonical decomposition is an ASCII letter followed by combining
// marks, and those ASCII letters, place by place (UTF-8; the second text is
// one byte per letter).
const std::string& accentedLetters();
const std::string& plainLetters();

// The UTF-8 text with each accented letter of the table replaced by its
// plain letter; every other character, valid or not, stays as it is.
std::string withoutAccents(std::string_view text);

} // namespace lirva::db
