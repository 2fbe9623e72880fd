#pragma once

// Defines the inspector classes in the platform's class registry (with those of the libraries below)
// and teaches the canvas view the messages the inspectors find it by ("inspectableObjects:",
// "setAlignmentPoint:", "grid"). Hosts call it once; calling it again does nothing.
void registerZeltDrawPanelsClasses();
