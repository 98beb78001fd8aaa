// Fervolino as a program of the forms runtime: what start-up hands the runtime.
#pragma once

#include "forms/program.h"
#include "windows/names.h"

namespace fervolino {

// Its identity; its window table, indexed by Window; its start window, Form1, and the reward,
// Form2, whose opening is what the chase is for; what its boxes say; the faces that stand in for
// those that its windows name; and the font of a control that sets none.
extern const forms::Program program;

} // namespace fervolino
