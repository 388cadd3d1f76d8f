#pragma once

// What tests ask of every pointer layer besides pointer.h: a fresh start in one process.

// Forgets everything, as at program start.
void pointerReset();
