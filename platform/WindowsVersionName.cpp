// The version text of the game log's start block, from the fields of a
// Windows version query. The other platforms report "Unknown" instead.
#include "platform/PlatformUtils.h"
#include "platform/SystemInfo.h"

namespace {

using Info = WindowsVersionInfo;

// The product name comes from major and minor, and the workstation flag matters only for 6.0 and
// 6.1. Each name ends in a space so the edition text can follow directly. Any pair not listed,
// such as 6.2, gives an empty name.
std::string NtName(const Info& v) {
  if (v.major == 6 && v.minor == 1) return v.workstation ? "Microsoft Windows 7 " : "Windows Server 2008 R2 ";
  if (v.major == 6 && v.minor == 0) return v.workstation ? "Microsoft Windows Vista " : "Windows Server 2008 ";
  if (v.major == 5 && v.minor == 2) return "Microsoft Windows Server 2003 family. ";
  if (v.major == 5 && v.minor == 1) return "Microsoft Windows XP ";
  if (v.major == 5 && v.minor == 0) return "Microsoft Windows 2000 ";
  if (v.major <= 4) return "Microsoft Windows NT ";
  return "";
}

// Used by NtEdition for servers other than 5.0 and 5.2.
std::string Server4Edition(const Info& v) {
  return (v.suites & Info::kEnterprise) ? "Server 4.0, Enterprise Edition " : "Server 4.0 ";
}

// Used only when the extended query worked. Client editions come from the personal suite bit.
// Server editions come from the suite bits tested in order, so a server with both datacenter and
// enterprise bits reads as Datacenter.
std::string NtEdition(const Info& v) {
  if (v.workstation) {
    if (v.major == 4) return "Workstation 4.0 ";
    return (v.suites & Info::kPersonal) ? "Home Edition " : "Professional ";
  }
  if (v.major != 5) return Server4Edition(v);
  if (v.minor == 2) {
    if (v.suites & Info::kDatacenter) return "Datacenter Edition ";
    if (v.suites & Info::kEnterprise) return "Enterprise Edition ";
    if (v.suites & Info::kBlade) return "Web Edition ";
    return "Standard Edition ";
  }
  if (v.minor == 1) return Server4Edition(v);
  if (v.minor == 0) {
    if (v.suites & Info::kDatacenter) return "Datacenter Server ";
    if (v.suites & Info::kEnterprise) return "Advanced Server ";
    return "Server ";
  }
  return "";
}

std::string ProductTypeText(const Info& v) {
  std::string type;
  if (v.productTypeValue == "WINNT") type = "Workstation ";
  else if (v.productTypeValue == "LANMANNT") type = "Server ";
  else if (v.productTypeValue == "SERVERNT") type = "Advanced Server ";
  return type + std::to_string(v.major) + "." + std::to_string(v.minor) + " ";
}

// The second character of the service string, or '\0' when the string is shorter than two; " C"
// gives 'C'.
char ServiceChar(const Info& v) { return v.servicePack.size() > 1 ? v.servicePack[1] : '\0'; }

}  // namespace

// The 9x names exist only for major 4. Unknown platforms and versions give an empty string.
std::string MakeWindowsVersionName(const WindowsVersionInfo& v) {
  switch (v.platform) {
    case Info::Win32s:
      return "Microsoft Win32s";
    case Info::Windows9x: {
      if (v.major != 4) return "";
      if (v.minor == 0) {
        const char c = ServiceChar(v);
        return std::string("Microsoft Windows 95 ") + (c == 'C' || c == 'B' ? "OSR2 " : "");
      }
      if (v.minor == 10) return std::string("Microsoft Windows 98 ") + (ServiceChar(v) == 'A' ? "SE " : "");
      if (v.minor == 90) return "Microsoft Windows Millennium Edition";
      return "";
    }
    case Info::WindowsNT: {
      // 5.1, workstation, personal bit, "Service Pack 2" and build 2600 give "Microsoft Windows XP
      // Home Edition Service Pack 2 (Build 0x00000A28)".
      std::string text = NtName(v) + (v.extended ? NtEdition(v) : ProductTypeText(v));
      const std::string build = IntToHexString(v.build);
      // NT 4 with the service string "Service Pack 6" and the hotfix key is reported as 6a
      // instead.
      if (v.major == 4 && v.servicePack == "Service Pack 6" && v.hotfixQ246009) {
        text += "Service Pack 6a (Build " + build + ")\n";
      } else {
        text += v.servicePack + " (Build " + build + ")";
      }
      return text;
    }
    default:
      return "";
  }
}
