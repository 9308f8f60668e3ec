#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "rules/Table.h"

// A table as a JSON document, to save a match and read it back: {"version": 1, ...}
// with the Table's own field names and cards as codes.
namespace lumora {

inline constexpr int kTableJsonVersion = 1;

std::string toJson(const Table& table);

// The table of a document written by toJson. Refuses (nullopt, with the reason in
// *why when given) a document that is not JSON, of another version, with a field
// missing, unknown, of the wrong type or out of range, or a table that is not a
// position the rules can reach (Table::check). Never throws.
std::optional<Table> fromJson(std::string_view text, std::string* why = nullptr);

}  // namespace lumora
