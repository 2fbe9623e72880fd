/* Compiled as C: the plain headers of the engine's files must serve C callers. */
#include "gr/files/GRFileStatus.h"
#include "gr/files/plain/GRModelFile.h"
#include "gr/files/plain/GRNavigationFile.h"
#include "gr/files/plain/GRPSControl.h"

/* Reads and sets settings of the control through the plain functions only;
   0 when all went as expected. */
int grPlainFilesFromC(GRPSControl* control)
{
    int failures = 0;
    failures += getNodeGray(0) != 0.75;
    failures += setUnits(control, 1) != 1;
    failures += setShowNodeBorders(control, 0) != 0;
    failures += setGreen(pNodeColor(control), 0.5) != 0.5;
    failures += getGreen(pNodeColor(control)) != 0.5;
    failures += pPSTransform(control) == 0;
    failures += resizeNodesToLabels(control, 0) != GR_FILE_MISSING_ARGUMENT;
    failures += GRModelFileCastDown(0) != 0;
    failures += GRNavigationFileCastDown(0) != 0;
    return failures;
}
