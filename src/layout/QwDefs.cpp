/*
 * Translates the layout enums to the names used in layout files and back. Each enum has a table
 * whose positions are the enum values, so writing is a checked index and reading is a linear
 * search that returns the position. Writing a value without a name throws, except for the
 * language, which has a substitute text. Reading does not throw for an unknown name: each reader
 * picks its own fallback, and two of them also show a message box. Some readers compare wide text
 * and others 8-bit text, depending on which search they call.
 */
#include "layout/QwDefs.h"

#include "platform/os/CodePage.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/SysUtils.h"

#include <array>
#include <string>

namespace {

// Position is value: "eSAVE" stands third, so it is read as 2 and 2 is written as "eSAVE". A new
// event goes in at the same place as in the enum, and the array size grows with it. Too few names
// would still compile and leave null pointers at the end, which the lookups below would read
// through.
constexpr std::array<const char*, 224> eventNames = {
    "eINVALID",
    "ePRINT",
    "eSAVE",
    "eLOAD",
    "eNONE",
    "eCHECKTEXTCHANGEDBEFORESAVE",
    "eCHECKTEXTCHANGEDBEFORELOAD",
    "eSHOUTTHIS",
    "eSETVOLUME",
    "eSAVEBYGENERATEDFILENAME",
    "eSAVEBYTHISFILENAME",
    "eSORTFILELISTNAMEZTOA",
    "eSORTFILELISTNAMEATOZ",
    "eSORTFILELISTDATEOLDESTFIRST",
    "eSORTFILELISTDATENEWESTFIRST",
    "eSORTMAILLISTFROMATOZ",
    "eSORTMAILLISTFROMZTOA",
    "eSORTMAILLISTDATEOLDESTFIRST",
    "eSORTMAILLISTDATENEWESTFIRST",
    "eSORTMAILLISTSUBJECTATOZ",
    "eSORTMAILLISTSUBJECTZTOA",
    "eLOADSELECTEDTEXT",
    "eGETEMAILHEADERS",
    "eSETFILENAMEFROMINPUTANDSAVE",
    "eDELETESELECTEDMAIL",
    "eSHOWSELECTEDMAIL",
    "ePAGEDOWNPREVIEWPANE",
    "ePAGEUPPREVIEWPANE",
    "ePREPAREFORWARDSELECTED",
    "eSENDOUTGOINGMAIL",
    "eCHANGEMAILSUBJECT",
    "eCLEAROUTGOINGMAIL",
    "eADDMAILADDRESSTODESTLIST",
    "eADDSELECTEDFROMADDRESSBOOK",
    "ePREVITEMCURRENTLIST",
    "eNEXTITEMCURRENTLIST",
    "ePAGEUPCURRENTLIST",
    "ePAGEDOWNCURRENTLIST",
    "eTOPCURRENTLIST",
    "eBOTTOMCURRENTLIST",
    "ePREPAREREPLYSELECTEDMAIL",
    "ePREPAREREPLYALLSELECTEDMAIL",
    "eCHARFORWARD",
    "eCHARBACK",
    "eWORDFORWARD",
    "eWORDBACK",
    "eSENTENCEFORWARD",
    "eSENTENCEBACK",
    "ePARAFORWARD",
    "ePARABACK",
    "eSTARTOFTEXT",
    "eENDOFTEXT",
    "eLINEUP",
    "eLINEDOWN",
    "eCLOSEPROGRAM",
    "eFETCHMAILS",
    "eTOGGLESHIFT",
    "eSAYWORD",
    "eSAYSENTENCE",
    "eSAYPARA",
    "eSAYTEXT",
    "eCHECKTEXTCHANGEDBEFORENEW",
    "ePREPARESENDCURRENTTEXT",
    "eLOADSENTMAIL",
    "eENTERWORDFROMINPUTANDADD",
    "eTOGGLEVOICEONOFF",
    "eWWWTOURL",
    "eWWWTOURLININPUT",
    "eWWWBACK",
    "eWWWFORWARD",
    "eWWWSCANLINKSUP",
    "eWWWSCANLINKSDOWN",
    "eWWWSCANLINKSSTOP",
    "eWWWSCANLINKSFASTER",
    "eWWWSCANLINKSSLOWER",
    "eWWWSTOPLOADING",
    "eWWWFOLLOWLINK",
    "eDELWORD",
    "eDELSENTENCE",
    "eDELPARAGRAPH",
    "eCONFIGDWELL",
    "eCONFIGSUGGESTIONSONWORDBUTTON",
    "eCONFIGREADWHEN",
    "eCONFIGSAVEUSERLANGUAGE",
    "eJAPENDOFSENTENCE",
    "ePAGEUP",
    "ePAGEDOWN",
    "eIMEINPUTSTART",
    "eIMEINPUTEND",
    "eIMECONVSTART",
    "eIMECONVEND",
    "eIMECANDIDATESTART",
    "eIMECANDIDATEEND",
    "eIMECANDIDATELIST",
    "eIMECANDIDATESELECT",
    "eIMECLAUSEPREVIOUS",
    "eIMECLAUSENEXT",
    "eIMECLAUSESHORTEN",
    "eIMECLAUSEEXPAND",
    "eIMECURSORLEFT",
    "eIMECURSORRIGHT",
    "eIMECURSORUP",
    "eIMECURSORDOWN",
    "eIMESENDESC",
    "eAPPLAUNCH",
    "eAPPSAVEEXIT",
    "eAPPMENUITEM",
    "eAPPCONTROLSTART",
    "eAPPCONTROLEND",
    "eAPPCURSORUP",
    "eAPPCURSORDOWN",
    "eAPPCURSORLEFT",
    "eAPPCURSORRIGHT",
    "eAPPKEYENTER",
    "eAPPKEYBACKSPACE",
    "eAPPSENDTEXT",
    "eAPPSHOWFILELIST",
    "eAPPOPENSELECTEDFILE",
    "eAPPOPENINPUTFILE",
    "eUSERSENTENCE",
    "eCONFIG",
    "ePLAYSOUND",
    "eSAYYES",
    "eSAYNO",
    "eLOADSELECTEDTEXTTOMAIL",
    "eSTARTOFMAIL",
    "eLOADFILELIST",
    "eMUSICPLAY",
    "eMUSICPAUSE",
    "eMUSICSTOP",
    "eMUSICNEXT",
    "eMUSICPREVIOUS",
    "eMUSICLOADLIST",
    "eMUSICVOLUMEUP",
    "eMUSICVOLUMEDOWN",
    "eMUSICSHOWLIST",
    "eMUSICMODIFYLIST",
    "eEYECONTROLSTART",
    "eEYECONTROLSTOP",
    "ePDFSCALE",
    "ePDFREADOUT",
    "ePDFREADSTOP",
    "ePDFGOTOBEGIN",
    "ePDFGOTOEND",
    "ePDFSEARCHFILE",
    "eMUSICSEARCHBYTITLE",
    "eMUSICSEARCHBYARTIST",
    "eSORTMUSICARTISTATOZ",
    "eSORTMUSICARTISTZTOA",
    "eSORTMUSICTITLEATOZ",
    "eSORTMUSICTITLEZTOA",
    "eVIDEOPLAY",
    "eVIDEOSTOP",
    "eVIDEOPAUSE",
    "eVIDEONEXT",
    "eVIDEOPREVIOUS",
    "eWWWADDLINK",
    "eWWWDELETELINK",
    "eWWWSWITCHSCAN",
    "eWWWEDITLINK",
    "eLAYOUTSCANMODE",
    "eCONFIGSCANTIME",
    "eEXPERIENCE",
    "eMINIMIZE",
    "eLOADDASHER",
    "eDASHERTEXTTOLUMIVOX",
    "eDASHERSLOWER",
    "eDASHERFASTER",
    "eDASHERINFOR",
    "eDASHERCLEAR",
    "eCONFIGSCROLLLEFT",
    "eCONFIGSCROLLRIGHT",
    "ePREDICTONOFF",
    "eCONFIGFONTSIZE",
    "eLOADLAYOUTLIST",
    "eLOADSELECTEDLAYOUT",
    "eDASHERSTARTORSTOPINPUT",
    "eCONFIGDWELLONOFF",
    "eCONTROLTYPE",
    "eBARACTION",
    "eACCUMULATEDWELL",
    "eCONFIGSIZE",
    "eWWWSCANJUMP",
    "eEXIT",
    "eCONFIGWORDSUGGESTIONNUM",
    "eLOCKKEYBOARD",
    "eOUTPUTDEVICE",
    "eINITCHINESE",
    "eDELETECHINESE",
    "eSHOW6PREDICTCHINESE",
    "eMUSICMODIFYLISTREMOVE",
    "eLOADDRAFTMAIL",
    "ePREPARESELECTEDDRAFT",
    "eCLICKPAUSE",
    "eSETMINFONTSIZE",
    "eSHOWCURSOR",
    "eINPUTACCENT",
    "eOPERATIONUNDO",
    "eGETWORKLIST",
    "eGETNEXTWORKLIST",
    "eGETAUTHORLIST",
    "eGETPREVIOUSWORKLIST",
    "eGETWORK",
    "eSETPAGECONTENT",
    "eBOOKMARK",
    "eGETPERIOD",
    "eGOTOAUTHORPORT",
    "eDELETEBOOKMARK",
    "eGETPERIODLIST",
    "eSTARTGETUSERDATA",
    "eEURO",
    "eCONNECTLIBRARY",
    "eGETPREVIOUSAUTHORLIST",
    "eGETNEXTAUTHORLIST",
    "eGETAUTHORBYWORKID",
    "eSHOWSELECTEDAUTHOR",
    "eGETPERIODPORTRAIT",
    "eSHOWBOOKMARKLIST",
    "eLOADBOOKMARK",
    "eGETNEXTPAGE",
    "eGETPREVIOUSPAGE",
    "eKEZTEST",
    "eGOTOCURRENTLIST",
    "eINPUTCHINESEORENGLISH",
};

// Files store these names and not the numbers, so renaming an entry makes the reader treat buttons
// in existing files as unknown, which turns them into bDEAD.
constexpr std::array<const char*, 23> buttonTypeNames = {
    "bMLC",
    "bMLW",
    "bCHAR",
    "bWORD",
    "bSPACE",
    "bBACKSPACE",
    "bSTATECHANGE",
    "bJAPCHAR",
    "bJAPACCENT",
    "bDEAD",
    "bEVENT",
    "bENDINPUTSTRINGOK",
    "bENDINPUTSTRINGCANCEL",
    "bSTARTINPUTSTRING",
    "bSTARTADDFROMADDRESSBOOK",
    "bENDADDFROMADDRESSBOOK",
    "bSTARTINPUTTEXT",
    "bENDINPUTTEXTOK",
    "bENDINPUTTEXTCANCEL",
    "bNEWLINE",
    "bT9MLW",
    "bT9ANDNORMALMLW",
    "bCHINESE",
};

// The first entry, wsEDITOR, is also what the reader gives for a name that is not listed.
constexpr std::array<const char*, 27> windowStateNames = {
    "wsEDITOR",
    "wsEDITOR2",
    "wsCONFIG",
    "wsINPUT",
    "wsFILELIST",
    "wsMAILLIST",
    "wsSHOWMAIL",
    "wsSHOWOUTGOINGMAIL",
    "wsSHOWADDRESSBOOK",
    "wsSHOWENTEREDADDRESSES",
    "wsALLBUTTONS",
    "wsPROBEDITOR",
    "wsPROBINPUT",
    "wsBROWSER",
    "wsSHOWFILELISTWITHOUTDATA",
    "wsPDFREADER",
    "wsLISTEDITOR",
    "wsMOVIE",
    "wsMUSICLIST",
    "wsMUSIC",
    "wsWEBEDITOR",
    "wsMINIMIZE",
    "wsDASHER",
    "wsCONFIGSCROLL",
    "wsWEBBROWSER",
    "wsWEBBROWSER1",
    "wsCHINESE",
};

// These are the literal texts of the LANGUAGE element, spelled without a prefix, unlike the other
// tables. They are matched exactly, so their spelling has to stay as it is.
constexpr std::array<const char*, 17> languageNames = {
    "Danish",     "English",   "Japanese",    "Italian",  "Chinese", "German",
    "ChineseNew", "Belgium",   "Switzerland", "Spain",    "Finnish", "France",
    "Iceland",    "Norwegian", "Poland",      "Portugal", "Swedish",
};

// The sizes of this and the next four tables come straight from the shared counts, so raising a
// count without adding the name leaves a null entry.
constexpr std::array<const char*, lumivox::accentCount> accentNames = {"jaBALL", "jaDOUBLESTROKE"};
constexpr std::array<const char*, lumivox::addressListCount> addressListNames = {
    "alNONE", "alRECIPIENTS", "alCC", "alBCC"};
constexpr std::array<const char*, lumivox::captionGeneratorCount> captionGeneratorNames = {
    "cgNONE", "cgALLCAPS", "cgNOCAPS", "cgMLW", "cgADDFILENAME", "cgADDDATE", "cgRECENTFILE"};
constexpr std::array<const char*, lumivox::modeCount> modeNames = {"mNORMAL", "mEXPERIMENT"};
constexpr std::array<const char*, lumivox::predictorCount> predictorNames = {
    "ptNORMAL", "ptAMB6BUTTONS", "ptAMB2BUTTONS"};

// These checks tie a table's size and its enum's last value to the shared count, so an enum that
// grows alone stops the build. They do not compare the entries in between; their order has to be
// kept by hand.
static_assert(eventNames.size() == lumivox::eventCount && eINVALID == 0 &&
              eINPUTCHINESEORENGLISH == lumivox::eventCount - 1);
static_assert(buttonTypeNames.size() == lumivox::buttonTypeCount &&
              bCHINESE == lumivox::buttonTypeCount - 1);
static_assert(windowStateNames.size() == lumivox::windowStateCount &&
              wsCHINESE == lumivox::windowStateCount - 1);
static_assert(languageNames.size() == lumivox::languageCount &&
              Swedish == lumivox::languageCount - 1);

// Widens one char at a time, which is right only for 7-bit text, so the names in the tables must
// stay plain ASCII.
WideString ascii(const char* s)
{
  WideString out;
  for (; *s; ++s)
    out.push_back(static_cast<char16_t>(*s));
  return out;
}

// N is deduced from the table, so the range check follows its size. The type text serves only to
// make the error readable.
template <std::size_t N>
WideString nameOf(const std::array<const char*, N>& names, int value, const char* type)
{
  // The negative test comes first because the cast would turn -1 into a huge unsigned number. For
  // events, 223 is the last value accepted and 224 throws.
  if (value < 0 || static_cast<std::size_t>(value) >= N)
    throw Exception(std::string("QwDefs: ") + type + " value " + std::to_string(value) +
                    " has no name");
  return ascii(names[static_cast<std::size_t>(value)]);
}

// -1 when nothing matches.
template <std::size_t N>
int findWide(const std::array<const char*, N>& names, const WideString& name)
{
  // Compares the whole name, with no trimming or case folding done here. If a name stood in a
  // table twice, the first position would win.
  for (std::size_t i = 0; i < N; ++i)
    if (ascii(names[i]) == name)
      return static_cast<int>(i);
  return -1;
}

// These four compare as 8-bit text in the code page in force.
template <std::size_t N>
int findAnsi(const std::array<const char*, N>& names, const WideString& name)
{
  // Narrowed once, before the loop, since the code page conversion gives the same text for every
  // entry.
  AnsiString narrow = lumivox::wideToAnsi(name);
  for (std::size_t i = 0; i < N; ++i)
    if (narrow == names[i])
      return static_cast<int>(i);
  return -1;
}

} // namespace

// An out-of-range event throws here, and as saving calls this while it builds the document, such a
// button stops the save.
WideString EventToString(Tevent Value)
{
  return nameOf(eventNames, Value, "Tevent");
}
WideString ButtonTypeToString(Tbuttontype Value)
{
  return nameOf(buttonTypeNames, Value, "Tbuttontype");
}
WideString WindowStateToString(Twindowstate Value)
{
  return nameOf(windowStateNames, Value, "Twindowstate");
}
WideString AccentToString(Taccent Value)
{
  return nameOf(accentNames, Value, "Taccent");
}
WideString AddressListToString(Taddresslist Value)
{
  return nameOf(addressListNames, Value, "Taddresslist");
}
WideString CaptionGeneratorToString(Tcaptiongenerator Value)
{
  return nameOf(captionGeneratorNames, Value, "Tcaptiongenerator");
}
WideString ModeToString(Tmode Value)
{
  return nameOf(modeNames, Value, "Tmode");
}
WideString PredictorToString(Tpredictor Value)
{
  return nameOf(predictorNames, Value, "Tpredictor");
}

// Unlike the other writers, this one does not throw for a value past the table. It gives the text
// "1", which is no entry in the table, so StringToLanguage turns it into English when the file is
// read again.
WideString LanguageToString(Tlayoutlanguage Value)
{
  if (Value >= lumivox::languageCount)
    return u"1";
  return ascii(languageNames[Value]);
}

// An unknown name is shown to the user and stored as eINVALID. The original text is not kept: the
// next save writes "eINVALID", which is a listed name and is then read without a message.
void StringToEvent(Tevent& Target, const WideString& Name)
{
  int v = findAnsi(eventNames, Name);
  if (v < 0) {
    // The unknown name itself is the message text. The box comes up once per call, so a layout
    // with several unknown events brings up several.
    MessageBoxW(Name, u"kez", MB_OK);
    v = eINVALID;
  }
  Target = static_cast<Tevent>(v);
}

// An unknown type quietly becomes a dead button, with no message, and a later save writes it as
// "bDEAD".
void StringToButtonType(Tbuttontype& Target, const WideString& Name)
{
  int v = findAnsi(buttonTypeNames, Name);
  Target = v < 0 ? bDEAD : static_cast<Tbuttontype>(v);
}

// Searches as wide text, so the code page in force plays no part. An unknown name gives wsEDITOR.
void StringToWindowState(Twindowstate& Target, const WideString& Name)
{
  int v = findWide(windowStateNames, Name);
  Target = v < 0 ? wsEDITOR : static_cast<Twindowstate>(v);
}

// The one reader that leaves Target as it was when the name is unknown, so the caller must have
// set it beforehand. A fresh button keeps its jaBALL.
void StringToAccent(Taccent& Target, const WideString& Name)
{
  int v = findWide(accentNames, Name);
  if (v >= 0)
    Target = static_cast<Taccent>(v);
}

// An unknown list gives alNONE without a message, and whatever Target held before is overwritten.
void StringToAddressList(Taddresslist& Target, const WideString& Name)
{
  int v = findAnsi(addressListNames, Name);
  Target = v < 0 ? alNONE : static_cast<Taddresslist>(v);
}

// Works like StringToEvent, with a message for an unknown name, but falls back to cgNONE, an
// ordinary value that means no generator.
void StringToCaptionGenerator(Tcaptiongenerator& Target, const WideString& Name)
{
  int v = findAnsi(captionGeneratorNames, Name);
  if (v < 0) {
    MessageBoxW(Name, u"kez, 3261", MB_OK);
    v = cgNONE;
  }
  Target = static_cast<Tcaptiongenerator>(v);
}

// Returns its result instead of filling a target, so a caller that wants to keep the old mode must
// not call it. Unknown names give mNORMAL.
Tmode StringToMode(const WideString& Name)
{
  int v = findWide(modeNames, Name);
  return v < 0 ? mNORMAL : static_cast<Tmode>(v);
}

// An unknown name gives ptNORMAL, also without a message.
Tpredictor StringToPredictor(const WideString& Name)
{
  int v = findWide(predictorNames, Name);
  return v < 0 ? ptNORMAL : static_cast<Tpredictor>(v);
}

// The fallback is English, the second entry, and not the first one, Danish, which a fresh layout
// record starts with.
Tlayoutlanguage StringToLanguage(const WideString& Name)
{
  int v = findWide(languageNames, Name);
  return v < 0 ? English : static_cast<Tlayoutlanguage>(v);
}
