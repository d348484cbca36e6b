#include "qw5/EventTable.h"

#include "controls/MyAssert.h"

#include <array>

namespace lumivox::qw5 {

namespace {

constexpr EventOwner Own = EventOwner::MainWindow;
constexpr EventOwner Text = EventOwner::TextEntry;
constexpr EventOwner Speech = EventOwner::Speech;
constexpr EventOwner Mail = EventOwner::Mail;
constexpr EventOwner Web = EventOwner::Web;
constexpr EventOwner Docs = EventOwner::Documents;
constexpr EventOwner Media = EventOwner::Media;
constexpr EventOwner Archive = EventOwner::Archive;
constexpr EventOwner Apps = EventOwner::Applications;
constexpr EventOwner Dasher = EventOwner::Dasher;
constexpr EventOwner Experiment = EventOwner::Experiment;
constexpr EventOwner Nobody = EventOwner::Nobody;

struct Row {
  int first;
  int last;
  EventOwner owner;
  const char* operation;
};

// Events in value order; a row covers the events that share one operation.
constexpr Row Rows[] = {
    {eINVALID, eINVALID, Own, "InvalidEvent"},
    {ePRINT, ePRINT, Docs, "PrintEditorText"},
    {eSAVE, eSAVE, Docs, "SaveEditorText"},
    {eLOAD, eNONE, Own, "Nothing"},
    {eCHECKTEXTCHANGEDBEFORESAVE, eCHECKTEXTCHANGEDBEFORESAVE, Docs, "CheckTextChangedBeforeSave"},
    {eCHECKTEXTCHANGEDBEFORELOAD, eCHECKTEXTCHANGEDBEFORELOAD, Docs, "CheckTextChangedBeforeLoad"},
    {eSHOUTTHIS, eSHOUTTHIS, Speech, "ShoutThis"},
    {eSETVOLUME, eSETVOLUME, Own, "ChooseSetting"},
    {eSAVEBYGENERATEDFILENAME, eSAVEBYTHISFILENAME, Docs, "SaveByFileName"},
    {eSORTFILELISTNAMEZTOA, eSORTFILELISTDATENEWESTFIRST, Docs, "FillFileList"},
    {eSORTMAILLISTFROMATOZ, eSORTMAILLISTSUBJECTZTOA, Mail, "SortMailList"},
    {eLOADSELECTEDTEXT, eLOADSELECTEDTEXT, Docs, "LoadSelectedText"},
    {eGETEMAILHEADERS, eGETEMAILHEADERS, Mail, "GetEmailHeaders"},
    {eSETFILENAMEFROMINPUTANDSAVE, eSETFILENAMEFROMINPUTANDSAVE, Docs,
     "SetFileNameFromInputAndSave"},
    {eDELETESELECTEDMAIL, eDELETESELECTEDMAIL, Mail, "DeleteSelectedMail"},
    {eSHOWSELECTEDMAIL, eSHOWSELECTEDMAIL, Mail, "ShowSelectedMail"},
    {ePAGEDOWNPREVIEWPANE, ePAGEUPPREVIEWPANE, Mail, "PagePreviewPane"},
    {ePREPAREFORWARDSELECTED, ePREPAREFORWARDSELECTED, Mail, "PrepareForward"},
    {eSENDOUTGOINGMAIL, eSENDOUTGOINGMAIL, Mail, "SendOutgoingMail"},
    {eCHANGEMAILSUBJECT, eCHANGEMAILSUBJECT, Mail, "ChangeMailSubject"},
    {eCLEAROUTGOINGMAIL, eCLEAROUTGOINGMAIL, Mail, "ClearOutgoingMail"},
    {eADDMAILADDRESSTODESTLIST, eADDMAILADDRESSTODESTLIST, Mail, "AddMailAddressToDestList"},
    {eADDSELECTEDFROMADDRESSBOOK, eADDSELECTEDFROMADDRESSBOOK, Mail, "AddSelectedFromAddressBook"},
    {ePREVITEMCURRENTLIST, eBOTTOMCURRENTLIST, Own, "StepCurrentList"},
    {ePREPAREREPLYSELECTEDMAIL, ePREPAREREPLYSELECTEDMAIL, Mail, "PrepareReply"},
    {ePREPAREREPLYALLSELECTEDMAIL, ePREPAREREPLYALLSELECTEDMAIL, Mail, "PrepareReplyAll"},
    {eCHARFORWARD, eLINEDOWN, Text, "MoveCaret"},
    {eCLOSEPROGRAM, eCLOSEPROGRAM, Own, "CloseProgram"},
    {eFETCHMAILS, eFETCHMAILS, Mail, "FetchMails"},
    {eTOGGLESHIFT, eTOGGLESHIFT, Text, "ToggleShift"},
    {eSAYWORD, eSAYTEXT, Text, "SpeakCurrentText"},
    {eCHECKTEXTCHANGEDBEFORENEW, eCHECKTEXTCHANGEDBEFORENEW, Docs, "CheckTextChangedBeforeNew"},
    {ePREPARESENDCURRENTTEXT, ePREPARESENDCURRENTTEXT, Mail, "PrepareMailFromText"},
    {eLOADSENTMAIL, eLOADSENTMAIL, Mail, "ShowSentMail"},
    {eENTERWORDFROMINPUTANDADD, eENTERWORDFROMINPUTANDADD, Text, "EnterWordFromInputAndAdd"},
    {eTOGGLEVOICEONOFF, eTOGGLEVOICEONOFF, Speech, "ToggleVoice"},
    {eWWWTOURL, eWWWFORWARD, Web, "BrowserNavigate"},
    {eWWWSCANLINKSUP, eWWWSCANLINKSSLOWER, Web, "BrowserLinkScan"},
    {eWWWSTOPLOADING, eWWWSTOPLOADING, Nobody, "NotImplemented"},
    {eWWWFOLLOWLINK, eWWWFOLLOWLINK, Web, "BrowserFollowLink"},
    {eDELWORD, eDELPARAGRAPH, Text, "DeleteCurrentText"},
    {eCONFIGDWELL, eCONFIGDWELL, Own, "ChooseSetting"},
    {eCONFIGSUGGESTIONSONWORDBUTTON, eCONFIGSUGGESTIONSONWORDBUTTON, Own, "SetSuggestionNumber"},
    {eCONFIGREADWHEN, eCONFIGREADWHEN, Own, "SetReadWhen"},
    {eCONFIGSAVEUSERLANGUAGE, eCONFIGSAVEUSERLANGUAGE, Own, "SetSaveUserLanguage"},
    {eJAPENDOFSENTENCE, eJAPENDOFSENTENCE, Text, "JapEndOfSentence"},
    {ePAGEUP, ePAGEDOWN, Docs, "PageEditorOrPdf"},
    {eIMEINPUTSTART, eIMESENDESC, Text, "InputMethod"},
    {eAPPLAUNCH, eAPPOPENINPUTFILE, Apps, "ApplicationControl"},
    {eUSERSENTENCE, eUSERSENTENCE, Text, "UserSentence"},
    {eCONFIG, eCONFIG, Own, "ShowSettingsSummary"},
    {ePLAYSOUND, ePLAYSOUND, Speech, "PlayCallOrAlarm"},
    {eSAYYES, eSAYNO, Speech, "SpeakTextAlways"},
    {eLOADSELECTEDTEXTTOMAIL, eLOADSELECTEDTEXTTOMAIL, Mail, "LoadSelectedTextToMail"},
    {eSTARTOFMAIL, eSTARTOFMAIL, Mail, "StartOfMail"},
    {eLOADFILELIST, eLOADFILELIST, Docs, "LoadFileList"},
    {eMUSICPLAY, eMUSICVOLUMEDOWN, Media, "MusicPlayer"},
    {eMUSICSHOWLIST, eMUSICSHOWLIST, Media, "Nothing"},
    {eMUSICMODIFYLIST, eMUSICMODIFYLIST, Media, "ModifyMusicList"},
    {eEYECONTROLSTART, eEYECONTROLSTOP, Own, "GazeNavigation"},
    {ePDFSCALE, ePDFSCALE, Docs, "PdfScale"},
    {ePDFREADOUT, ePDFREADSTOP, Docs, "Nothing"},
    {ePDFGOTOBEGIN, ePDFGOTOEND, Docs, "PdfGotoPage"},
    {ePDFSEARCHFILE, ePDFSEARCHFILE, Docs, "PdfSearchFile"},
    {eMUSICSEARCHBYTITLE, eMUSICSEARCHBYARTIST, Media, "MusicSearch"},
    {eSORTMUSICARTISTATOZ, eSORTMUSICTITLEZTOA, Media, "FillMusicList"},
    {eVIDEOPLAY, eVIDEOPAUSE, Media, "VideoPlayer"},
    {eVIDEONEXT, eVIDEOPREVIOUS, Media, "Nothing"},
    {eWWWADDLINK, eWWWDELETELINK, Web, "Favorites"},
    {eWWWSWITCHSCAN, eWWWSWITCHSCAN, Web, "BrowserLinkScan"},
    {eWWWEDITLINK, eWWWEDITLINK, Web, "Favorites"},
    {eLAYOUTSCANMODE, eLAYOUTSCANMODE, Own, "Nothing"},
    {eCONFIGSCANTIME, eCONFIGSCANTIME, Own, "ChooseSetting"},
    {eEXPERIENCE, eEXPERIENCE, Experiment, "StartExperiment"},
    {eMINIMIZE, eMINIMIZE, Own, "Minimize"},
    {eLOADDASHER, eDASHERFASTER, Dasher, "Dasher"},
    {eDASHERINFOR, eDASHERCLEAR, Dasher, "Nothing"},
    {eCONFIGSCROLLLEFT, eCONFIGSCROLLRIGHT, Own, "StepSetting"},
    {ePREDICTONOFF, ePREDICTONOFF, Own, "Toggle"},
    {eCONFIGFONTSIZE, eCONFIGFONTSIZE, Own, "ChooseSetting"},
    {eLOADLAYOUTLIST, eLOADLAYOUTLIST, Own, "LoadLayoutList"},
    {eLOADSELECTEDLAYOUT, eLOADSELECTEDLAYOUT, Own, "LoadSelectedLayout"},
    {eDASHERSTARTORSTOPINPUT, eDASHERSTARTORSTOPINPUT, Dasher, "Dasher"},
    {eCONFIGDWELLONOFF, eCONFIGDWELLONOFF, Own, "Nothing"},
    {eCONTROLTYPE, eCONTROLTYPE, Own, "SetControlType"},
    {eBARACTION, eACCUMULATEDWELL, Own, "Toggle"},
    {eCONFIGSIZE, eCONFIGSIZE, Own, "ChooseSetting"},
    {eWWWSCANJUMP, eWWWSCANJUMP, Web, "BrowserLinkScan"},
    {eEXIT, eEXIT, Own, "Exit"},
    {eCONFIGWORDSUGGESTIONNUM, eCONFIGWORDSUGGESTIONNUM, Own, "SetSuggestionNumber"},
    {eLOCKKEYBOARD, eLOCKKEYBOARD, Own, "LockKeyboard"},
    {eOUTPUTDEVICE, eOUTPUTDEVICE, Speech, "OutputDevice"},
    {eINITCHINESE, eSHOW6PREDICTCHINESE, Text, "ChineseInput"},
    {eMUSICMODIFYLISTREMOVE, eMUSICMODIFYLISTREMOVE, Media, "ModifyMusicList"},
    {eLOADDRAFTMAIL, eLOADDRAFTMAIL, Mail, "ShowDraftMail"},
    {ePREPARESELECTEDDRAFT, ePREPARESELECTEDDRAFT, Mail, "PrepareSelectedDraft"},
    {eCLICKPAUSE, eSETMINFONTSIZE, Own, "ChooseSetting"},
    {eSHOWCURSOR, eSHOWCURSOR, Own, "Toggle"},
    {eINPUTACCENT, eINPUTACCENT, Text, "InputAccent"},
    {eOPERATIONUNDO, eOPERATIONUNDO, Text, "OperationUndo"},
    {eGETWORKLIST, eGETPERIODLIST, Archive, "Archive"},
    {eSTARTGETUSERDATA, eSTARTGETUSERDATA, Own, "StartUserDataCollection"},
    {eEURO, eEURO, Text, "Euro"},
    {eCONNECTLIBRARY, eGETPREVIOUSPAGE, Archive, "Archive"},
    {eKEZTEST, eKEZTEST, Own, "TypeTestFile"},
    {eGOTOCURRENTLIST, eGOTOCURRENTLIST, Archive, "Archive"},
    {eINPUTCHINESEORENGLISH, eINPUTCHINESEORENGLISH, Text, "ChineseInput"},
};

std::array<EventEntry, 256> buildTable()
{
  std::array<EventEntry, 256> Table{};
  std::array<bool, 256> Seen{};
  int Next = 0;
  for (const Row& R : Rows) {
    MyAssert(R.first == Next && R.last >= R.first, "eventEntry - rows out of order");
    for (int v = R.first; v <= R.last; ++v) {
      Table[static_cast<std::size_t>(v)] = EventEntry{R.owner, R.operation};
      Seen[static_cast<std::size_t>(v)] = true;
    }
    Next = R.last + 1;
  }
  MyAssert(Next == lumivox::eventCount, "eventEntry - not every event has an entry");
  for (std::size_t v = static_cast<std::size_t>(lumivox::eventCount); v < Table.size(); ++v)
    Table[v] = EventEntry{Nobody, "NotImplemented"};
  return Table;
}

} // namespace

const EventEntry& eventEntry(unsigned Value)
{
  static const std::array<EventEntry, 256> Table = buildTable();
  return Table[Value < Table.size() ? Value : Table.size() - 1];
}

const char* ownerName(EventOwner Owner)
{
  switch (Owner) {
  case EventOwner::MainWindow:
    return "main window";
  case EventOwner::TextEntry:
    return "text entry";
  case EventOwner::Speech:
    return "speech";
  case EventOwner::Mail:
    return "mail";
  case EventOwner::Web:
    return "web";
  case EventOwner::Documents:
    return "documents";
  case EventOwner::Media:
    return "media";
  case EventOwner::Archive:
    return "archive";
  case EventOwner::Applications:
    return "applications";
  case EventOwner::Dasher:
    return "Dasher";
  case EventOwner::Experiment:
    return "experiment";
  case EventOwner::Nobody:
    return "nobody";
  }
  return "nobody";
}

} // namespace lumivox::qw5
