#pragma once

// Gives the memory the program has freed back to the system. The C library keeps a heap for each thread that
// allocates much, and gives back to the system only what lies free at a heap's end: work that makes many small values
// on some threads and lets go of them on another (a pull's rows, read on the workers and written on the database's
// thread) leaves each heap holding, spread between the values still in use, about the most it ever held, and the
// process as large as all of those peaks together.
//
//     writeBatch(rows);
//     rows = {};
//     FreedMemory::giveBack();

namespace ledrovo::FreedMemory
{

// Every heap's free pages go back to the system; the process keeps them mapped and takes new ones when it needs them
// again. Each heap is held in turn while its free lists are walked, for a few milliseconds over a large heap: call it
// on a worker, after letting go of much, rather than on the window's thread or for every value.
void giveBack();

} // namespace ledrovo::FreedMemory
