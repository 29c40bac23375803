#pragma once

namespace quarnel {

// Registers every persistent class of this folder with the class registry.
void RegisterBlockClasses();

} // namespace quarnel
