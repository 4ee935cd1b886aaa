#pragma once

class Document;

// The synthetic job of the job benchmarks: 400 objects (60 nodes each) on one layer. Full size
// cuts it in 10 x 10 copies, 2 passes and 3 segments with overcut; otherwise 1 copy, 1 pass,
// 1 segment.
void buildBenchmarkDocument(Document& d, bool full);
