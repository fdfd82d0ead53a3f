// The order in which the saver shows the image list: by name, or a fresh random permutation.
#pragma once
#include "platform/random.h"
#include "module/Plinvar_B.h"

namespace plinvar {

// Fills Play_Order(1..File_Count). Needs File_Count >= 1 and Play_Order sized 0..File_Count.
void Order_Make(Plinvar_B& module, Random& random);

}  // namespace plinvar
