#pragma once
// The test program replaces the global operator new so a test can show that a path
// never touches the heap.
namespace engine::testing {
long allocationCount();
}
