#pragma once
#include "platform/vcl/Strings.h"

#include <vector>

// The records the literature archive's service exchanges, field for field as
// they travel (each field an element of the same name).

struct arcsvc_rurLumivox_Author {
  WideString img; // file name of the author's portrait image
  int authorID = 0;
  WideString name;
  WideString facts; // the service's HTML fragment about the author
  int birthYear = 0;
  int deathYear = 0;
  int periodID = 0; // the period the author belongs to
};

struct arcsvc_rurLumivox_Work {
  int numberOfPages = 0;
  int workID = 0;
  WideString title;
  int authorID = 0;
  WideString authorName;
};

struct arcsvc_rurLumivox_Period {
  int periodID = 0;
  WideString name;
  int startYear = 0;
  int endYear = 0;
};

struct arcsvc_rurLumivox_Page {
  int workID = 0;
  WideString nextPageNumber; // empty on the last page
  WideString prevPageNumber; // empty on the first page
  WideString pageNumber;
  WideString pdf;
  WideString text; // the page's own markup
};

struct arcsvc_rurLumivox_Portrait {
  int portraitID = 0;
  WideString portraitType;
  WideString text; // the portrait's own markup
};

using ArrayOfarcsvc_rurLumivox_Author = std::vector<arcsvc_rurLumivox_Author>;
using ArrayOfarcsvc_rurLumivox_Work = std::vector<arcsvc_rurLumivox_Work>;
using ArrayOfarcsvc_rurLumivox_Period = std::vector<arcsvc_rurLumivox_Period>;
