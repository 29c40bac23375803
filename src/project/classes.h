#pragma once

namespace quarnel {

// Registers every persistent class of every folder; safe to call more than
// once. Must run before a project file is read.
void RegisterAllClasses();

} // namespace quarnel
