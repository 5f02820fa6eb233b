/*
 * Declares one function taking two classes that are only forward-declared.
 */
#pragma once

class QLabel;
class Sample;

namespace ledrovo
{
void show(Sample* sample, QLabel* label);
} // namespace ledrovo
