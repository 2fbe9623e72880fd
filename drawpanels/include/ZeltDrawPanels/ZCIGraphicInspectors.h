#pragma once

// The six graphic inspectors, for hosts that include them together.
#include <ZeltDrawPanels/ZCIFillInspector.h>
#include <ZeltDrawPanels/ZCILineInspector.h>
#include <ZeltDrawPanels/ZCIPositionInspector.h>
#include <ZeltDrawPanels/ZCIShadowInspector.h>
#include <ZeltDrawPanels/ZCIShapeInspector.h>
#include <ZeltDrawPanels/ZCIStrokeInspector.h>
