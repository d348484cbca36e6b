#include "qw5/EventTable.h"

#include "controls/MyAssert.h"
#include "platform/vcl/MessageBox.h"

#include <array>

namespace lumivox::qw5 {

namespace {

constexpr EventOwner Own = EventOwner::MainWindow;
constexpr EventOwner Text = EventOwner::TextEntry;
constexpr EventOwner Speech = EventOwner::Speech;
constexpr EventOwner Mail = EventOwner::Mail;
constexpr EventOwner Media = EventOwner::Media;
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
    {ePRINT, ePRINT, Media, "PrintEditorText"},
    {eSAVE, eSAVE, Media, "SaveEditorText"},
    {eLOAD, eNONE, Own, "Nothing"},
    {eCHECKTEXTCHANGEDBEFORESAVE, eCHECKTEXTCHANGEDBEFORESAVE, Media, "CheckTextChangedBeforeSave"},
    {eCHECKTEXTCHANGEDBEFORELOAD, eCHECKTEXTCHANGEDBEFORELOAD, Media, "CheckTextChangedBeforeLoad"},
    {eSHOUTTHIS, eSHOUTTHIS, Speech, "ShoutThis"},
    {eSETVOLUME, eSETVOLUME, Own, "ChooseSetting"},
    {eSAVEBYGENERATEDFILENAME, eSAVEBYTHISFILENAME, Media, "SaveByFileName"},
    {eSORTFILELISTNAMEZTOA, eSORTFILELISTDATENEWESTFIRST, Media, "FillFileList"},
    {eSORTMAILLISTFROMATOZ, eSORTMAILLISTSUBJECTZTOA, Mail, "SortMailList"},
    {eLOADSELECTEDTEXT, eLOADSELECTEDTEXT, Media, "LoadSelectedText"},
    {eGETEMAILHEADERS, eGETEMAILHEADERS, Mail, "GetEmailHeaders"},
    {eSETFILENAMEFROMINPUTANDSAVE, eSETFILENAMEFROMINPUTANDSAVE, Media, "SetFileNameFromInputAndSave"},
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
    {eCHECKTEXTCHANGEDBEFORENEW, eCHECKTEXTCHANGEDBEFORENEW, Media, "CheckTextChangedBeforeNew"},
    {ePREPARESENDCURRENTTEXT, ePREPARESENDCURRENTTEXT, Mail, "PrepareMailFromText"},
    {eLOADSENTMAIL, eLOADSENTMAIL, Mail, "ShowSentMail"},
    {eENTERWORDFROMINPUTANDADD, eENTERWORDFROMINPUTANDADD, Text, "EnterWordFromInputAndAdd"},
    {eTOGGLEVOICEONOFF, eTOGGLEVOICEONOFF, Speech, "ToggleVoice"},
    {eWWWTOURL, eWWWFORWARD, Media, "BrowserNavigate"},
    {eWWWSCANLINKSUP, eWWWSCANLINKSSLOWER, Media, "BrowserLinkScan"},
    {eWWWSTOPLOADING, eWWWSTOPLOADING, Nobody, "NotImplemented"},
    {eWWWFOLLOWLINK, eWWWFOLLOWLINK, Media, "BrowserFollowLink"},
    {eDELWORD, eDELPARAGRAPH, Text, "DeleteCurrentText"},
    {eCONFIGDWELL, eCONFIGDWELL, Own, "ChooseSetting"},
    {eCONFIGSUGGESTIONSONWORDBUTTON, eCONFIGSUGGESTIONSONWORDBUTTON, Own, "SetSuggestionNumber"},
    {eCONFIGREADWHEN, eCONFIGREADWHEN, Own, "SetReadWhen"},
    {eCONFIGSAVEUSERLANGUAGE, eCONFIGSAVEUSERLANGUAGE, Own, "SetSaveUserLanguage"},
    {eJAPENDOFSENTENCE, eJAPENDOFSENTENCE, Text, "JapEndOfSentence"},
    {ePAGEUP, ePAGEDOWN, Media, "PageEditorOrPdf"},
    {eIMEINPUTSTART, eIMESENDESC, Text, "InputMethod"},
    {eAPPLAUNCH, eAPPOPENINPUTFILE, Media, "ApplicationControl"},
    {eUSERSENTENCE, eUSERSENTENCE, Text, "UserSentence"},
    {eCONFIG, eCONFIG, Own, "ShowSettingsSummary"},
    {ePLAYSOUND, ePLAYSOUND, Speech, "PlayCallOrAlarm"},
    {eSAYYES, eSAYNO, Speech, "SpeakTextAlways"},
    {eLOADSELECTEDTEXTTOMAIL, eLOADSELECTEDTEXTTOMAIL, Mail, "LoadSelectedTextToMail"},
    {eSTARTOFMAIL, eSTARTOFMAIL, Mail, "StartOfMail"},
    {eLOADFILELIST, eLOADFILELIST, Media, "LoadFileList"},
    {eMUSICPLAY, eMUSICVOLUMEDOWN, Media, "MusicPlayer"},
    {eMUSICSHOWLIST, eMUSICSHOWLIST, Media, "Nothing"},
    {eMUSICMODIFYLIST, eMUSICMODIFYLIST, Media, "ModifyMusicList"},
    {eEYECONTROLSTART, eEYECONTROLSTOP, Own, "GazeNavigation"},
    {ePDFSCALE, ePDFSCALE, Media, "PdfScale"},
    {ePDFREADOUT, ePDFREADSTOP, Media, "Nothing"},
    {ePDFGOTOBEGIN, ePDFGOTOEND, Media, "PdfGotoPage"},
    {ePDFSEARCHFILE, ePDFSEARCHFILE, Media, "PdfSearchFile"},
    {eMUSICSEARCHBYTITLE, eMUSICSEARCHBYARTIST, Media, "MusicSearch"},
    {eSORTMUSICARTISTATOZ, eSORTMUSICTITLEZTOA, Media, "FillMusicList"},
    {eVIDEOPLAY, eVIDEOPAUSE, Media, "VideoPlayer"},
    {eVIDEONEXT, eVIDEOPREVIOUS, Media, "Nothing"},
    {eWWWADDLINK, eWWWEDITLINK, Media, "Favorites"},
    {eLAYOUTSCANMODE, eLAYOUTSCANMODE, Own, "Nothing"},
    {eCONFIGSCANTIME, eCONFIGSCANTIME, Own, "ChooseSetting"},
    {eEXPERIENCE, eEXPERIENCE, Own, "StartExperiment"},
    {eMINIMIZE, eMINIMIZE, Own, "Minimize"},
    {eLOADDASHER, eDASHERFASTER, Own, "Dasher"},
    {eDASHERINFOR, eDASHERCLEAR, Own, "Nothing"},
    {eCONFIGSCROLLLEFT, eCONFIGSCROLLRIGHT, Own, "StepSetting"},
    {ePREDICTONOFF, ePREDICTONOFF, Own, "Toggle"},
    {eCONFIGFONTSIZE, eCONFIGFONTSIZE, Own, "ChooseSetting"},
    {eLOADLAYOUTLIST, eLOADLAYOUTLIST, Own, "LoadLayoutList"},
    {eLOADSELECTEDLAYOUT, eLOADSELECTEDLAYOUT, Own, "LoadSelectedLayout"},
    {eDASHERSTARTORSTOPINPUT, eDASHERSTARTORSTOPINPUT, Own, "Dasher"},
    {eCONFIGDWELLONOFF, eCONFIGDWELLONOFF, Own, "Nothing"},
    {eCONTROLTYPE, eCONTROLTYPE, Own, "SetControlType"},
    {eBARACTION, eACCUMULATEDWELL, Own, "Toggle"},
    {eCONFIGSIZE, eCONFIGSIZE, Own, "ChooseSetting"},
    {eWWWSCANJUMP, eWWWSCANJUMP, Media, "BrowserLinkScan"},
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
    {eGETWORKLIST, eGETPERIODLIST, Media, "Archive"},
    {eSTARTGETUSERDATA, eSTARTGETUSERDATA, Own, "StartUserDataCollection"},
    {eEURO, eEURO, Text, "Euro"},
    {eCONNECTLIBRARY, eGETPREVIOUSPAGE, Media, "Archive"},
    {eKEZTEST, eKEZTEST, Own, "TypeTestFile"},
    {eGOTOCURRENTLIST, eGOTOCURRENTLIST, Media, "Archive"},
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

}  // namespace

const EventEntry& eventEntry(unsigned Value)
{
  static const std::array<EventEntry, 256> Table = buildTable();
  return Table[Value < Table.size() ? Value : Table.size() - 1];
}

const char* ownerName(EventOwner Owner)
{
  switch (Owner) {
  case EventOwner::MainWindow: return "main window";
  case EventOwner::TextEntry: return "text entry";
  case EventOwner::Speech: return "speech";
  case EventOwner::Mail: return "mail";
  case EventOwner::Media: return "web, documents and media";
  case EventOwner::Nobody: return "nobody";
  }
  return "nobody";
}

bool askNotImplemented()
{
  return MessageBoxW(u"The function you selected has not yet been implemented. Select 'OK' to "
                     u"indicate success, 'Cancel' to indicate failure.",
                     u"Function not implemented", MB_OKCANCEL) == IDOK;
}

}  // namespace lumivox::qw5
