#pragma once

// What the GL entry points (gl_functions.cpp) stand on: the one fixed-function layer they call,
// and the hook that sees a batch drawn once the code collecting it is done. Each build that
// links the entry points defines both: gl_layer_web.cpp in the browser (WebGL, drawn when the
// browser task ends), bench/null_gl_layer.cpp for the benchmarks (drawn by nothing, at glFlush).

#include "fixed_function.h"

namespace cpu_gl {

FixedFunction& layer();
// Called before anything is added to the batch.
void batchStarted();

}  // namespace cpu_gl
