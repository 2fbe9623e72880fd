#pragma once

// Defines the model's classes in the platform's class registry and registers the graphic type names,
// so that archives and the change manager find them. Hosts call it once; calling it again does nothing.
void registerZeltDrawModelClasses();
