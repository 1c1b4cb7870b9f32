// The constructions, one function each: the run of a row of the table (Constructions.cpp). Each
// reads the indicated points, the axis angle, the picked lines, circles and arcs of the form's
// JG and, for a parameter command, the form's fields, and writes only through JG's output
// operations. What goes before the geometry (colour 9, "bz") and whether the store holds what
// the construction needs, the table's row decides.
#pragma once

#include <string>

#include "Unit1.h"

void LineThroughPoints(TForm1& f);          // "/R1"
void LineAlongAxis(TForm1& f);              // "/R2"
void LineAcrossAxis(TForm1& f);             // "/R3"
void LineAtAngleToAxis(TForm1& f);          // "/R4"
void LineParallelToPicked(TForm1& f);       // "/R5"
void LinePerpendicularToPicked(TForm1& f);  // "/R6"
void LineAtAngleToPicked(TForm1& f);        // "/R7"
void PointAtPoint1(TForm1& f);              // "/R8"
void CircleThroughPoint2(TForm1& f);        // "/R9"
void CircleOrEllipse(TForm1& f);            // "/R10"
void DivisionPoints(TForm1& f);             // "/R11"
void ConcentricCircles(TForm1& f);          // "/R12"
void ParallelsToAxis(TForm1& f);            // "/R13"
void ParallelsToPickedLine(TForm1& f);      // "/R14"
void Bisectors(TForm1& f);                  // "/R15"
void TangentsFromPoint1(TForm1& f);         // "/R16"
void StepPoints(TForm1& f);                 // "/R17"
void CommonTangents(TForm1& f);             // "/R18"
void CircleThroughThreePoints(TForm1& f);   // "/R19"
void PerpendicularBisector(TForm1& f);      // "/R20"
void CentrePoints(TForm1& f);               // "/R22"

// What starts a series of points: "bz", then colour 9.
void BeginPoints(TJGdata& jg);

// The picked lines the table's needs speak of.
const TJwwEntLine* PickedLine(TJGdata& jg, int i = 0);
