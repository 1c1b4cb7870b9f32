// The constructions, one pure function each: the run of a row of the table (Constructions.cpp),
// from what the host gave and the page's values (Inputs.h) to what is drawn (Drawing.h). None
// touches the store, the form or the output; whether the inputs hold what the construction
// needs, the table's row decides before it runs.
#pragma once

#include "Drawing.h"
#include "Inputs.h"

TDrawing LineThroughPoints(const TInputs& in);          // "/R1"
TDrawing LineAlongAxis(const TInputs& in);              // "/R2"
TDrawing LineAcrossAxis(const TInputs& in);             // "/R3"
TDrawing LineAtAngleToAxis(const TInputs& in);          // "/R4"
TDrawing LineParallelToPicked(const TInputs& in);       // "/R5"
TDrawing LinePerpendicularToPicked(const TInputs& in);  // "/R6"
TDrawing LineAtAngleToPicked(const TInputs& in);        // "/R7"
TDrawing PointAtPoint1(const TInputs& in);              // "/R8"
TDrawing CircleThroughPoint2(const TInputs& in);        // "/R9"
TDrawing CircleOrEllipse(const TInputs& in);            // "/R10"
TDrawing DivisionPoints(const TInputs& in);             // "/R11"
TDrawing ConcentricCircles(const TInputs& in);          // "/R12"
TDrawing ParallelsToAxis(const TInputs& in);            // "/R13"
TDrawing ParallelsToPickedLine(const TInputs& in);      // "/R14"
TDrawing Bisectors(const TInputs& in);                  // "/R15"
TDrawing TangentsFromPoint1(const TInputs& in);         // "/R16"
TDrawing StepPoints(const TInputs& in);                 // "/R17"
TDrawing CommonTangents(const TInputs& in);             // "/R18"
TDrawing CircleThroughThreePoints(const TInputs& in);   // "/R19"
TDrawing PerpendicularBisector(const TInputs& in);      // "/R20"
TDrawing CentrePoints(const TInputs& in);               // "/R22"
