#pragma once

// Defines the model's classes and the editor's (views, to-do tables, drag loop, mode objects) in the
// platform's class registry. Hosts call it once; calling it again does nothing.
void registerZeltDrawEditorClasses();
