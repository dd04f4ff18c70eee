// Entries whose series file name would fall on a file the converter must not replace.
#include "dorvix_fixture.h"

namespace brimot::testing {
namespace {

TEST(DorvixReview, AnInputNamedLikeItsSeriesFileIsNotOverwritten) {
  Workspace w;
  // ".csv" is found inside the name, and cutting the last four characters and adding ".bin"
  // gives the input's own name back.
  const std::string data = lines(
      {"\"Time\",\"612014  \"\t", "\"And\",\"Discharge (ML)\"", "\"Date\",\"Total\",\"Qual",
       "00:00:00_01/01/1975,      12.500,      1", "00:00:00_02/01/1975,       0.250,      1"});
  w.put("flowdata/s612014.csv.bin", data);
  w.put("flowdata/s612014.csv", data);
  w.list("1 2 s612014.csv.bin\n6120000 400000 s612014.csv\n");
  const auto r = w.run();
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(read_file(w.at("flowdata/s612014.csv.bin")), data);
  const std::string path = pad("flowdata\\s612014.csv.bin", 33);
  EXPECT_NE(r.out.find("\n\nINPUT ERROR:\n"
                       " The binary file would replace the ascii input file," +
                       path +
                       "\n"
                       " No binary file created for " +
                       path + "\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("WARNING: deleting"), std::string::npos) << r.out;
  // The entry counts as requested, not as created; the next entry is converted.
  EXPECT_NE(r.out.find("  1 binary files successfully created out of  2 requested."),
            std::string::npos)
      << r.out;
  EXPECT_EQ(w.series("flowdata/s612014.bin").values, (std::vector<float>{12.5f, 0.25f}));
}

}  // namespace
}  // namespace brimot::testing
