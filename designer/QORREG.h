#pragma once

// The design package's entry point: the design host calls it once after loading the
// package, to register the report components and their editors. C linkage, so that
// the host finds it by name.
extern "C" void Register();
