// The input stage's test catchments, compiled into this test program as well.
#include "input/fixture.cpp"       // NOLINT(bugprone-suspicious-include)
#include "input/full_fixture.cpp"  // NOLINT(bugprone-suspicious-include)
