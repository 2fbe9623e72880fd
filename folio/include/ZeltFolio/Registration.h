#pragma once

// Defines the library's classes in the platform's class registry, so that archives name them and
// documents are read back. Hosts call it once at start-up; calling it again does nothing.
void registerZeltFolioClasses();
