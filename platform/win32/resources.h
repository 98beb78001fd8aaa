// The ids of the executable's resources, given by the resource script and looked up by the
// program; both include this header, so it holds only what the resource compiler reads too.
#pragma once

// The application's icon, at every size that it comes in.
#define FERVOLINO_ICON 1

// The faces that the exe carries, by a resource type of their own (user types start at 256).
#define FERVOLINO_FACE 256
