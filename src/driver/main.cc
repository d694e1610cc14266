// main.cc - the fusemill entry point.
#include "driver/driver.h"

int main(int argc, char** argv) { run_fusemill(argc, argv); }
