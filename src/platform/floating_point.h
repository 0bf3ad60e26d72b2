#pragma once

// Masks every floating-point exception kind for the rest of the run: divisions by zero and
// overflows yield infinities or not-a-number values instead of failures.
void mask_floating_point_exceptions();

// Whether every kind is masked (for tests).
bool floating_point_exceptions_masked();
