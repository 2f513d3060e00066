#pragma once
// Where the ride is on the screen, for the report line: what a test that looks at a screenshot
// needs to know to find the bike in it.

namespace engine {
class Runtime;
}

namespace wheelie {

class RideReport;

// "bike_box" [x, y, width, height] in window pixels (top-left origin) around the bike and its
// rider, drawn or not, where the current camera puts them, empty without a bike or with part of it
// behind the camera; "screen" [width, height] of what is drawn; "paused" while time stands;
// "texts_on_screen" every non-empty text laid out inside the window: its object's name, the text
// and its box [x, y, width, height] in window pixels.
void addScreenReport(RideReport& report, engine::Runtime& rt);

} // namespace wheelie
