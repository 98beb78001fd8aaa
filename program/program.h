// Fervolino as a program of the forms runtime: what start-up hands the runtime.
#pragma once

#include "forms/forms.h"
#include "windows/names.h"

#include <span>
#include <string_view>

namespace fervolino {

// Its identity, its window table, indexed by Window, its start window, Form1, and the reward,
// Form2, whose opening is what the chase is for.
extern const forms::Program program;
// What its message boxes say, beside what its windows show: for the web build, which keeps in the
// faces that the page carries every character that the program shows.
extern const std::span<const std::string_view> boxPrompts;

} // namespace fervolino
