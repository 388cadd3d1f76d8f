#pragma once

// Scales the three floats at v to unit length, in place. A zero vector becomes three NaNs; the
// particle drawing relies on its range tests failing for them.
void mathsNormalize(float* v);
