#pragma once

class Document;

// Sets every setting the job file carries to a value other than its default (a new random
// material UId among them).
void setEverySettingOffDefault(Document& doc);
