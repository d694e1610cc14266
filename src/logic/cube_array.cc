// cube_array.cc - the working cover handed out and measured.
#include "logic/cube_array.h"

// Each function folds the array front to back into a Cover, a table or a total.
Cover to_cover(const CubeArray& cubes) {
  Cover cover;
  for (Cube cube : cubes) cover.append(cube);
  return cover;
}

TruthTable array_table(const CubeArray& cubes, unsigned inputs) {
  TruthTable table(inputs);
  for (Cube cube : cubes) add_cube(table, cube);
  return table;
}

std::size_t array_literals(const CubeArray& cubes) {
  std::size_t literals = 0;
  // A literal that two cubes share counts twice, once for each.
  for (Cube cube : cubes) literals += cube.literal_count();
  return literals;
}
