#pragma once
// The pieces the database forms share: a field of currentRecord at its
// place on the screen, painting the input areas, and visiting the fields
// one after another until Esc.
#include <cstddef>
#include <span>
#include <string>

#include "toolkit/real6.h"
#include "toolkit/types.h"

enum class FieldKind { Text, Rate, Integer };

// Column and row are 1-based screen positions; the value lies at offset in
// currentRecord (a counted text of capacity, a Real6 or an Int16LE).
struct FormField {
  FieldKind kind;
  int column, row, width;
  size_t offset;
  int capacity = 0;
};

constexpr uint8_t kInputAreaAttribute = 31;  // white on blue

std::string fieldText(const FormField& f);  // at most the capacity
void setFieldText(const FormField& f, const std::string& text);
Real6& fieldRate(const FormField& f);
Int16LE& fieldInteger(const FormField& f);

// Text output at a screen position, inside the full-screen form window.
void writeAtScreen(int column, int row, const std::string& text);
// An integer right-aligned in at least four columns, as the forms show them.
std::string integerIn4(int value);

// Opens the full-screen form window (invisible frame, black interior), the
// two green rules and the title.
void openFormWindow(const std::string& title, int titleColumn);
void paintInputAreas(std::span<const FormField> areas);
// "Record " and the number at the top right, then the fields in order, each
// followed by show(): Up goes back (from the first to the last), Enter, Tab
// and Down go on (from the last to the first), Esc ends.
void editFields(std::span<const FormField> stops, int recordNumber, void (*show)());
