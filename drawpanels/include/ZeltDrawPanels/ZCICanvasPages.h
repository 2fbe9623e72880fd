#pragma once

// The canvas pages' inspectors (canvas size, alignment, grid), for hosts that include them together.
#include <ZeltDrawPanels/ZCIAlignmentInspector.h>
#include <ZeltDrawPanels/ZCICanvasSizeInspector.h>
#include <ZeltDrawPanels/ZCIGridInspector.h>
