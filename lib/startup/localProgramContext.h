// The context in which the GUI programs run what the user types or starts: kept in the
// application property "localGlobalContext", shared by every part of the program.
#pragma once

class localContextUTF8;

// The context kept in "localGlobalContext"; when the property holds none, a new context (a
// child of the global one) stored there, kept until the process ends.
localContextUTF8* programContextGet();
