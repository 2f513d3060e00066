/*
 * Pins the text of the report line: fields in the order they were first set, merged ones after
 * them, figures that are not finite as null, and broken UTF-8 repaired.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "apps/wheelie/RideReport.hpp"

using wheelie::RideReport;

TEST(RideReportJson, FieldsKeepTheirOrderAndAFigureThatIsNotFiniteIsNull) {
    RideReport r;
    r.set("level", 3);
    // The 10 keeps one decimal: 12.345 comes out as 12.3.
    r.set("speed", RideReport::rounded(12.345, 10));
    r.set("nan", RideReport::rounded(std::numeric_limits<double>::quiet_NaN(), 10));
    r.set("level", 4);                                                      // set again: stays first
    r.merge(nlohmann::json{{"paused", false}, {"bike_box", {1, 2, 3, 4}}}); // in the order of their names
    EXPECT_EQ(r.line(), R"({"level":4,"speed":12.3,"nan":null,"bike_box":[1,2,3,4],"paused":false})");
}

TEST(RideReportJson, TextThatIsNotUtf8StillMakesALine) {
    RideReport r;
    r.set("name", RideReport::text("ride\xff"));
    // The byte ff never occurs in UTF-8; U+FFFD, encoded ef bf bd, takes its place.
    EXPECT_EQ(r.line(), "{\"name\":\"ride\xef\xbf\xbd\"}");
}
