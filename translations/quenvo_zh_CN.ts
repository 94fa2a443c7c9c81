<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>ChangeLog</name>
    <message>
        <source>%1 cannot be opened for appending: its folder cannot be made</source>
        <translation>无法打开 %1 追加记录：无法创建其所在的文件夹</translation>
    </message>
    <message>
        <source>%1 cannot be opened for appending: %2</source>
        <translation>无法打开 %1 追加记录：%2</translation>
    </message>
    <message>
        <source>%1: the change was not logged: %2</source>
        <translation>%1：修改未记入记录：%2</translation>
    </message>
</context>
<context>
    <name>ListingNotes</name>
    <message>
        <source>, </source>
        <comment>between numbers</comment>
        <translation>、</translation>
    </message>
    <message>
        <source>%1 … (%2 displays)</source>
        <translation>%1等%2台设备</translation>
    </message>
    <message>
        <source>listed again, as number %1</source>
        <translation>重复，同序号 %1</translation>
    </message>
    <message>
        <source>IP conflict with number %1</source>
        <translation>IP冲突，与序号 %1</translation>
    </message>
    <message>
        <source>; </source>
        <comment>between notes</comment>
        <translation>；</translation>
    </message>
</context>
<context>
    <name>Plan</name>
    <message>
        <source>out of memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>cannot be read as CSV (%1)</source>
        <translation>无法按 CSV 读取（%1）</translation>
    </message>
    <message>
        <source>a quoted field is never closed</source>
        <translation>带引号的字段没有结束</translation>
    </message>
    <message>
        <source>is empty: a plan needs a header row (mac, ip, mask, gateway, name) and a row for every display</source>
        <translation>文件为空：计划需要一个标题行（mac、ip、mask、gateway、name）并为每台显示器写一行</translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; appears twice in the header row</source>
        <translation>标题行中“%1”列出现了两次</translation>
    </message>
    <message>
        <source>the header row has no &quot;mac&quot; column; it names the columns mac, ip, mask, gateway and name</source>
        <translation>标题行没有“mac”列；标题行应列出 mac、ip、mask、gateway 和 name</translation>
    </message>
    <message>
        <source>no MAC address</source>
        <translation>没有 MAC 地址</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no MAC address (00-1A-2B-3C-4D-5E, 00:1a:2b:3c:4d:5e or 12 hexadecimal digits)</source>
        <translation>&quot;%1&quot; 不是 MAC 地址（应写作 00-1A-2B-3C-4D-5E、00:1a:2b:3c:4d:5e 或 12 位十六进制数字）</translation>
    </message>
    <message>
        <source>the MAC address %1 is already planned on line %2</source>
        <translation>MAC 地址 %1 已在第 %2 行计划过</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is no IPv4 address like 192.168.1.80</source>
        <translation>%1 &quot;%2&quot; 不是形如 192.168.1.80 的 IPv4 地址</translation>
    </message>
    <message>
        <source>the name &quot;%1&quot; has characters a display cannot store</source>
        <translation>名称“%1”含有显示器无法保存的字符</translation>
    </message>
    <message>
        <source>plans no display: below the header row there is no row with a MAC address</source>
        <translation>没有计划任何显示器：标题行下没有带 MAC 地址的行</translation>
    </message>
    <message>
        <source>is no plan file: its name must end in .csv, .xlsx or .xls</source>
        <translation>不是计划文件：文件名必须以 .csv、.xlsx 或 .xls 结尾</translation>
    </message>
    <message>
        <source>the part %1 of the workbook cannot be read</source>
        <translation>无法读取工作簿的组成部分 %1</translation>
    </message>
    <message>
        <source>the part %1 of the workbook is damaged</source>
        <translation>工作簿的组成部分 %1 已损坏</translation>
    </message>
    <message>
        <source>a cell names a shared text that the workbook does not hold</source>
        <translation>有一个单元格引用了工作簿中不存在的共享文本</translation>
    </message>
    <message>
        <source>is no .xlsx workbook</source>
        <translation>不是 .xlsx 工作簿</translation>
    </message>
    <message>
        <source>the workbook has no sheet %1</source>
        <translation>工作簿中没有工作表 %1</translation>
    </message>
    <message>
        <source>no answer: unknown MAC or display not answering</source>
        <translation>无应答：MAC 未知或显示器没有应答</translation>
    </message>
    <message>
        <source>the same IP is planned on line %1</source>
        <translation>第 %1 行计划了同一个 IP</translation>
    </message>
    <message>
        <source>the IP is in use by another display, %1</source>
        <translation>该 IP 已被另一台显示器 %1 使用</translation>
    </message>
    <message>
        <source>the display is already changed on line %1</source>
        <translation>该显示器已在第 %1 行修改</translation>
    </message>
    <message>
        <source>the display is named twice</source>
        <translation>该显示器被指定了两次</translation>
    </message>
    <message>
        <source>the same IP is given to %1</source>
        <translation>同一个 IP 也分配给了 %1</translation>
    </message>
    <message>
        <source>the IP %1 is this computer&apos;s own address</source>
        <translation>IP %1 是本机自己的地址</translation>
    </message>
    <message>
        <source>DHCP is on: put 0 in the plan&apos;s dhcp column (set: --dhcp 0) to give it a fixed address</source>
        <translation>已开启 DHCP：要分配固定地址，请在计划的 dhcp 列填 0（set 命令用 --dhcp 0）</translation>
    </message>
    <message>
        <source>a fixed address needs an IP and a mask, and the display reported none</source>
        <translation>固定地址需要 IP 和掩码，而显示器没有报告</translation>
    </message>
    <message>
        <source>the name has characters a display cannot store</source>
        <translation>名称含有显示器无法保存的字符</translation>
    </message>
    <message>
        <source>the display&apos;s name is too long to be listed whole: give it a new name</source>
        <translation>显示器名称过长，列表中只有它的开头：请先给它一个新名称</translation>
    </message>
    <message>
        <source>unknown column &apos;%1&apos; — did you mean &apos;%2&apos;?</source>
        <translation>未知列“%1”——是否指“%2”？</translation>
    </message>
    <message>
        <source>unknown column &apos;%1&apos;</source>
        <translation>未知列“%1”</translation>
    </message>
    <message>
        <source>A plan&apos;s columns are: %1</source>
        <translation>计划的列有：%1</translation>
    </message>
    <message>
        <source>this is a device list saved by Quenvo whose columns were moved; save the list again, or name the columns mac, ip, mask, gateway and name</source>
        <translation>这是 Quenvo 保存的设备列表，但列被移动过；请重新保存列表，或把列命名为 mac、ip、mask、gateway 和 name</translation>
    </message>
    <message>
        <source>dhcp &quot;%1&quot; is neither 0 (a fixed address) nor 1 (DHCP)</source>
        <translation>dhcp &quot;%1&quot; 既不是 0（固定地址）也不是 1（DHCP）</translation>
    </message>
    <message>
        <source>force &quot;%1&quot; is neither 1 (yes) nor 0 (no)</source>
        <translation>force &quot;%1&quot; 既不是 1（是）也不是 0（否）</translation>
    </message>
    <message>
        <source>the line, or the record that begins on it, is longer than %1 bytes</source>
        <translation>该行（或从该行开始的记录）超过 %1 字节</translation>
    </message>
    <message>
        <source>the line is no UTF-8 text, though the file begins as UTF-8 does</source>
        <translation>文件以 UTF-8 开头，但该行不是 UTF-8 文本</translation>
    </message>
    <message>
        <source>the line is neither UTF-8 nor GBK (code page 936) text</source>
        <translation>该行既不是 UTF-8 也不是 GBK（代码页 936）文本</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>无法读取：%1</translation>
    </message>
    <message>
        <source>no pipe to the .xls reader</source>
        <translation>无法建立到 .xls 读取程序的管道</translation>
    </message>
    <message>
        <source>the .xls reader %1 cannot be started</source>
        <translation>无法启动 .xls 读取程序 %1</translation>
    </message>
    <message>
        <source>the .xls reader took longer than %1 s</source>
        <translation>.xls 读取程序用时超过 %1 秒</translation>
    </message>
    <message>
        <source>the .xls reader stopped on this workbook (signal %1); it is damaged or no workbook</source>
        <translation>.xls 读取程序在读取此工作簿时中止（信号 %1）；文件已损坏或不是工作簿</translation>
    </message>
    <message>
        <source>the part %1 of the workbook unpacks to more than %2 bytes</source>
        <translation>工作簿的组成部分 %1 解压后超过 %2 字节</translation>
    </message>
    <message>
        <source>%1 is damaged (%2)</source>
        <translation>%1 已损坏（%2）</translation>
    </message>
    <message>
        <source>the workbook holds more than %1 shared texts</source>
        <translation>工作簿中的共享文本超过 %1 条</translation>
    </message>
    <message>
        <source>the workbook&apos;s shared texts hold more than %1 characters</source>
        <translation>工作簿的共享文本超过 %1 个字符</translation>
    </message>
    <message>
        <source>the part xl/sharedStrings.xml of the workbook</source>
        <translation>工作簿的组成部分 xl/sharedStrings.xml</translation>
    </message>
    <message>
        <source>the row number &quot;%1&quot; is no row of a sheet (1 to %2)</source>
        <translation>行号“%1”不是工作表中的行（1 到 %2）</translation>
    </message>
    <message>
        <source>the cell reference &quot;%1&quot; names no cell of a sheet (A1 to XFD1048576)</source>
        <translation>单元格引用“%1”不是工作表中的单元格（A1 到 XFD1048576）</translation>
    </message>
    <message>
        <source>the sheet</source>
        <translation>工作表</translation>
    </message>
    <message>
        <source>elements nest deeper than %1</source>
        <translation>元素嵌套超过 %1 层</translation>
    </message>
    <message>
        <source>a cell holds more than %1 characters</source>
        <translation>有单元格超过 %1 个字符</translation>
    </message>
    <message>
        <source>cannot be opened: %1</source>
        <translation>无法打开：%1</translation>
    </message>
    <message>
        <source>a FIFO</source>
        <translation>命名管道</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>设备文件</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>套接字</translation>
    </message>
    <message>
        <source>no ordinary file</source>
        <translation>非普通文件</translation>
    </message>
    <message>
        <source>is %1, not a regular file that holds a plan</source>
        <translation>是%1，不是存放计划的普通文件</translation>
    </message>
    <message>
        <source>is larger than %1 bytes, more than a plan needs</source>
        <translation>超过 %1 字节，计划不需要这么大</translation>
    </message>
    <message>
        <source>changed while it was read</source>
        <translation>读取时文件被修改</translation>
    </message>
    <message>
        <source>the plan holds more than %1 cells, counting the blank ones left of each row&apos;s last text</source>
        <translation>计划超过 %1 个单元格（包括每行最后一个文字左边的空单元格）</translation>
    </message>
    <message>
        <source>the plan has more than %1 rows with text, more than a sheet holds</source>
        <translation>计划中有文字的行超过 %1 行，超过一个工作表的容量</translation>
    </message>
    <message>
        <source>a cell holds more than %1 characters, more than a sheet&apos;s cell holds</source>
        <translation>有单元格超过 %1 个字符，超过工作表单元格的容量</translation>
    </message>
    <message>
        <source>its cells hold more than %1 bytes, more than a plan needs</source>
        <translation>其单元格超过 %1 字节，计划不需要这么多</translation>
    </message>
    <message>
        <source>is no .xls workbook that can be read</source>
        <translation>不是可读取的 .xls 工作簿</translation>
    </message>
    <message>
        <source>the workbook has no sheet that can be read</source>
        <translation>工作簿中没有可读取的工作表</translation>
    </message>
    <message>
        <source>a cell cannot be read</source>
        <translation>有一个单元格无法读取</translation>
    </message>
    <message>
        <source>cannot be read: the .xls reader answered what no workbook holds</source>
        <translation>无法读取：.xls 读取程序的回答不是任何工作簿的内容</translation>
    </message>
    <message>
        <source>cannot be read: the .xls reader stopped before the end of the workbook</source>
        <translation>无法读取：.xls 读取程序在工作簿结束前停止</translation>
    </message>
</context>
<context>
    <name>cli</name>
    <message>
        <source>Language of every message: zh or en (default: the locale&apos;s, Chinese for zh_*, else English).</source>
        <translation>所有信息的语言：zh 或 en（默认随区域设置：zh_* 为中文，其余为英文）。</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>显示本帮助。</translation>
    </message>
    <message>
        <source>quenvo %1
License GPL-3.0-or-later: GNU General Public License, version 3 or later.
This is free software: you are free to change and redistribute it. There is NO WARRANTY, to the extent permitted by law.</source>
        <translation>quenvo %1
许可证 GPL-3.0-or-later：GNU 通用公共许可证第 3 版或更新版本。
本软件是自由软件：您可以自由修改和再发布。在法律允许的范围内，不提供任何担保。</translation>
    </message>
    <message>
        <source>Local address and port to listen on (default 0.0.0.0:9192, as the window). Port 0 takes any free port.</source>
        <translation>监听的本地地址和端口（默认 0.0.0.0:9192，与窗口相同）。端口 0 表示任一空闲端口。</translation>
    </message>
    <message>
        <source>Where requests go (default 255.255.255.255:9192, every display on the segment). A single address reaches only what listens there.</source>
        <translation>请求发往的地址（默认 255.255.255.255:9192，即网段上的每一台显示器）。单个地址只能到达在该地址监听的设备。</translation>
    </message>
    <message>
        <source>--%1 &quot;%2&quot; is no number of seconds from %3 to 3600</source>
        <translation>--%1 &quot;%2&quot; 不是 %3 到 3600 之间的秒数</translation>
    </message>
    <message>
        <source>--%1 &quot;%2&quot; is no IPv4 address with an optional port</source>
        <translation>--%1 &quot;%2&quot; 不是 IPv4 地址（可带端口）</translation>
    </message>
    <message>
        <source>quenvo: UDP port %1 is in use by another program, most likely the Quenvo window; close it and try again.</source>
        <translation>quenvo：UDP 端口 %1 已被另一个程序占用，很可能是 Quenvo 窗口；请关闭后重试。</translation>
    </message>
    <message>
        <source>quenvo: cannot open UDP port %1: %2</source>
        <translation>quenvo：无法打开 UDP 端口 %1：%2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no MAC address (00-1A-2B-3C-4D-5E, 00:1a:2b:3c:4d:5e or 12 hexadecimal digits)</source>
        <translation>&quot;%1&quot; 不是 MAC 地址（应写作 00-1A-2B-3C-4D-5E、00:1a:2b:3c:4d:5e 或 12 位十六进制数字）</translation>
    </message>
    <message>
        <source>quenvo: the search could not be sent: %1</source>
        <translation>quenvo：无法发送搜索请求：%1</translation>
    </message>
    <message>
        <source>quenvo %1 [options]</source>
        <translation>quenvo %1 [选项]</translation>
    </message>
    <message>
        <source>The commands below need no display and no window. They use UDP port 9192 like the window, so they cannot run while the window is open. Requests go to 255.255.255.255, every display on the segment; displays are addressed by MAC address, so a display whose address does not fit the computer&apos;s subnet is reached too. MAC addresses are written 00-1A-2B-3C-4D-5E, 00:1a:2b:3c:4d:5e or 001A2B3C4D5E.</source>
        <translation>以下命令不需要图形显示，也不打开窗口。它们与窗口一样使用 UDP 9192 端口，所以窗口打开时不能运行。请求发往 255.255.255.255，即网段上的每一台显示器；显示器以 MAC 地址指定，所以地址不在本机子网内的显示器也能到达。MAC 地址写作 00-1A-2B-3C-4D-5E、00:1a:2b:3c:4d:5e 或 001A2B3C4D5E。</translation>
    </message>
    <message>
        <source>
Plan files

</source>
        <translation>
计划文件

</translation>
    </message>
    <message>
        <source>CSV is read as UTF-8, with or without a byte order mark, or, when it is not UTF-8, as GBK, as Chinese spreadsheet programs save it. Quoted fields may hold commas, quotes and line breaks. .xlsx and .xls: the first sheet.</source>
        <translation>CSV 按 UTF-8 读取（有无字节顺序标记均可），不是 UTF-8 时按中文电子表格程序保存的 GBK 读取。带引号的字段可以包含逗号、引号和换行。.xlsx 和 .xls 读取第一个工作表。</translation>
    </message>
    <message>
        <source>A plan with a malformed MAC or address, a missing mac column, a MAC planned twice or a line that cannot be read is refused with the file and line, and nothing is sent.</source>
        <translation>MAC 或地址格式错误、缺少 mac 列、同一 MAC 计划两次或有无法读取的行的计划会被拒绝，并指出文件和行号，不发送任何请求。</translation>
    </message>
    <message>
        <source>%1 (see quenvo %2 --help)</source>
        <translation>%1（见 quenvo %2 --help）</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;; the commands are search, set, restart and apply (quenvo --help)</source>
        <translation>未知命令“%1”；命令有 search、set、restart 和 apply（见 quenvo --help）</translation>
    </message>
    <message>
        <source>Also save the list: as CSV for a name ending in .csv, with a UTF-8 byte order mark so that spreadsheet programs read it right; else as the window&apos;s Save as Excel does, .xls for a name ending in .xls, else .xlsx.</source>
        <translation>同时保存列表：文件名以 .csv 结尾时保存为 CSV，并加 UTF-8 字节顺序标记，以便电子表格程序正确读取；否则按窗口“保存为Excel”的方式保存，以 .xls 结尾时为 .xls，其他为 .xlsx。</translation>
    </message>
    <message>
        <source>search takes no arguments: %1</source>
        <translation>search 不接受参数：%1</translation>
    </message>
    <message>
        <source>--format &quot;%1&quot; is none of table, csv, json</source>
        <translation>--format &quot;%1&quot; 不是 table、csv、json 之一</translation>
    </message>
    <message>
        <source>quenvo: %1 was not saved: %2</source>
        <translation>quenvo：%1 未保存：%2</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>Displays: %1
</source>
        <translation>设备数量：%1
</translation>
    </message>
    <message>
        <source>apply takes one plan file, e.g. quenvo apply plan.csv</source>
        <translation>apply 需要一个计划文件，例如 quenvo apply 计划.csv</translation>
    </message>
    <message>
        <source>The display to restart.</source>
        <translation>要重启的显示器。</translation>
    </message>
    <message>
        <source>restart takes one MAC address, e.g. quenvo restart 00-1A-2B-3C-4D-5E</source>
        <translation>restart 需要一个 MAC 地址，例如 quenvo restart 00-1A-2B-3C-4D-5E</translation>
    </message>
    <message>
        <source>The display: 00-1A-2B-3C-4D-5E, 00:1a:2b:3c:4d:5e or 001A2B3C4D5E.</source>
        <translation>显示器：00-1A-2B-3C-4D-5E、00:1a:2b:3c:4d:5e 或 001A2B3C4D5E。</translation>
    </message>
    <message>
        <source>New IP address.</source>
        <translation>新的 IP 地址。</translation>
    </message>
    <message>
        <source>New subnet mask.</source>
        <translation>新的子网掩码。</translation>
    </message>
    <message>
        <source>New gateway; 0.0.0.0 for none.</source>
        <translation>新的网关；0.0.0.0 表示无网关。</translation>
    </message>
    <message>
        <source>New display name.</source>
        <translation>新的显示器名称。</translation>
    </message>
    <message>
        <source>Send the change and stop, exit 0 once sent; do not search for the new values.</source>
        <translation>发出修改后即结束，发出后退出状态为 0；不搜索新值。</translation>
    </message>
    <message>
        <source>set takes one MAC address, e.g. quenvo set 00-1A-2B-3C-4D-5E --ip 192.168.1.80</source>
        <translation>set 需要一个 MAC 地址，例如 quenvo set 00-1A-2B-3C-4D-5E --ip 192.168.1.80</translation>
    </message>
    <message>
        <source>--%1 &quot;%2&quot; is no IPv4 address like 192.168.1.80</source>
        <translation>--%1 &quot;%2&quot; 不是形如 192.168.1.80 的 IPv4 地址</translation>
    </message>
    <message>
        <source>--name &quot;%1&quot; has characters a display cannot store</source>
        <translation>--name &quot;%1&quot; 含有显示器无法保存的字符</translation>
    </message>
    <message>
        <source>refused: %1</source>
        <translation>已拒绝：%1</translation>
    </message>
    <message>
        <source>no change</source>
        <translation>无需修改</translation>
    </message>
    <message>
        <source>A .csv, .xlsx or .xls file with a header row naming the columns mac, ip, mask, gateway, name, dhcp and force (any order and case; mac required), or a list this program saved.</source>
        <translation>.csv、.xlsx 或 .xls 文件，标题行为列名 mac、ip、mask、gateway、name、dhcp 和 force（顺序和大小写不限；mac 必需），或本程序保存的列表。</translation>
    </message>
    <message>
        <source>Only show every planned change beside what the displays report now, with every problem marked and every override named; send nothing.</source>
        <translation>只把每项计划修改与显示器现在报告的值并列显示，标出每个问题并注明每个放行选项；不发送任何请求。</translation>
    </message>
    <message>
        <source>no answer from %1</source>
        <translation>%1 无应答</translation>
    </message>
    <message>
        <source>(%1 or a force column sends it anyway)</source>
        <translation>（%1 或 force 列可强制发送）</translation>
    </message>
    <message>
        <source>confirmed</source>
        <translation>已确认</translation>
    </message>
    <message>
        <source>answered with %1</source>
        <translation>应答值为 %1</translation>
    </message>
    <message>
        <source>cancelled: not sent</source>
        <translation>已取消：未发送</translation>
    </message>
    <message>
        <source>not sent: %1</source>
        <translation>未发送：%1</translation>
    </message>
    <message>
        <source>sent, not confirmed</source>
        <translation>已发送，未确认</translation>
    </message>
    <message>
        <source>allowed by %1: %2</source>
        <translation>由 %1 放行：%2</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>可修改</translation>
    </message>
    <message>
        <source>dry run: %1 planned, %2 with problems, %3 let through by an override; nothing sent</source>
        <translation>试运行：计划 %1 项，其中 %2 项有问题，%3 项由放行选项放行；未发送任何请求</translation>
    </message>
    <message>
        <source>line %1, %2: %3</source>
        <translation>第 %1 行，%2：%3</translation>
    </message>
    <message>
        <source>(check its cable and power)</source>
        <translation>（请检查其网线和电源）</translation>
    </message>
    <message>
        <source>applied %1, confirmed %2, failed %3 of %4 planned</source>
        <translation>计划 %4 项：已应用 %1 项，已确认 %2 项，失败 %3 项</translation>
    </message>
    <message>
        <source>not confirmed:</source>
        <translation>未确认：</translation>
    </message>
    <message>
        <source>interrupted by %1: %2 not sent</source>
        <translation>被 %1 中断：%2 项未发送</translation>
    </message>
    <message>
        <source>interrupted by %1: nothing sent</source>
        <translation>被 %1 中断：未发送任何请求</translation>
    </message>
    <message>
        <source>quenvo: %1: sending stopped; waiting at most %2 s for what was sent to be confirmed</source>
        <translation>quenvo：%1：已停止发送；最多等待 %2 秒确认已发送的修改</translation>
    </message>
    <message>
        <source>Change one display&apos;s network settings, name or DHCP mode. Searches first to learn its name, DHCP mode and model and the addresses of every other display, refuses a change that would not work, sends the same request as the window&apos;s Modify, then confirms it with search rounds. Prints &quot;confirmed&quot;, &quot;no answer from MAC&quot;, &quot;answered with ...&quot;, &quot;sent; this computer cannot receive its answers: ...&quot; (with the route that fixes it) or &quot;refused: ...&quot;; exit 0 only when confirmed.</source>
        <translation>修改一台显示器的网络参数、名称或 DHCP 模式。先搜索，得知其名称、DHCP 模式、型号以及其他每台显示器的地址；拒绝不会生效的修改；发送与窗口“修改”相同的请求；然后用搜索轮次确认。打印“已确认”、“无应答”、显示器实际报告的值、“已发送，本机收不到其应答：…”（附修复用的路由）或“已拒绝：…”；只有确认成功时退出状态为 0。</translation>
    </message>
    <message>
        <source>Restart one display that answers a search first.</source>
        <translation>重启一台显示器（先搜索，显示器须应答）。</translation>
    </message>
    <message>
        <source>Commission a building from a plan: search, show every planned change beside what the displays report with every problem and override marked (a MAC that did not answer, two rows with one IP, this computer&apos;s own IP, a display on DHCP without a dhcp value, an IP a display keeps, unusable addresses), then send the changes paced and confirm them together with a search round about once a second, a progress line per display. Each row is decided on its own: a refused or failed one does not stop the others; the summary lists applied, confirmed and failed. Exit 0 only when every display is confirmed; SIGINT, SIGTERM, SIGHUP stop the sending, wait at most 3 s for what was sent, and exit 130, 143, 129.</source>
        <translation>按计划文件调试整栋楼：先搜索，把每项计划修改与显示器报告的现值并列显示，并标出每个问题和放行选项（没有应答的 MAC、两行同一个 IP、本机自己的 IP、使用 DHCP 但没有 dhcp 值的显示器、被其他显示器保留的 IP、不可用的地址），然后分批发送修改，并大约每秒一轮搜索一起确认，每台显示器一行进度。每行单独决定：一行被拒绝或失败不影响其他行；最后的汇总列出已应用、已确认和失败的数量。只有每台显示器都确认成功时退出状态为 0；SIGINT、SIGTERM、SIGHUP 会停止发送，最多等待 3 秒确认已发送的修改，退出状态分别为 130、143、129。</translation>
    </message>
    <message>
        <source>Exit status: 0 done (every change confirmed); 1 a display did not answer, did not take its change, or a change was refused; 2 nothing was done: bad arguments, a plan that cannot be read whole, or UDP port 9192 in use.</source>
        <translation>退出状态：0 完成（每项修改都已确认）；1 有显示器没有应答、没有接受修改，或有修改被拒绝；2 什么也没做：参数错误、计划文件无法完整读取，或 UDP 9192 端口被占用。</translation>
    </message>
    <message>
        <source>  mac,ip,mask,gateway,name,dhcp
  00-1A-2B-3C-4D-5E,10.20.1.11,255.255.255.0,10.20.1.1,Car 1 floor 1,
  00-1A-2B-3C-4D-5F,10.20.1.12,,,,0
</source>
        <translation>  mac,ip,mask,gateway,name,dhcp
  00-1A-2B-3C-4D-5E,10.20.1.11,255.255.255.0,10.20.1.1,1号梯 1层,
  00-1A-2B-3C-4D-5F,10.20.1.12,,,,0
</translation>
    </message>
    <message>
        <source>0: a fixed address (needed to give a display on DHCP one); 1: the display takes its address from a DHCP server.</source>
        <translation>0：固定地址（给使用 DHCP 的显示器分配地址时需要）；1：显示器从 DHCP 服务器获取地址。</translation>
    </message>
    <message>
        <source>--dhcp &quot;%1&quot; is neither 0 nor 1</source>
        <translation>--dhcp &quot;%1&quot; 既不是 0 也不是 1</translation>
    </message>
    <message>
        <source>set changes nothing: give --ip, --mask, --gateway, --name or --dhcp</source>
        <translation>set 没有要修改的内容：请给出 --ip、--mask、--gateway、--name 或 --dhcp</translation>
    </message>
    <message>
        <source>Send a change even when its IP is in use by a display that keeps it (one outside the plan, or one whose own change is refused).</source>
        <translation>即使 IP 已被保留它的显示器使用（计划外的显示器，或自身修改被拒绝的显示器），仍然发送。</translation>
    </message>
    <message>
        <source>Send a change even when the address is no usable host of its subnet, the mask has holes or the gateway lies outside the subnet or is the address itself.</source>
        <translation>即使地址不是其子网中可用的主机地址、掩码不连续，或网关不在子网内或与地址相同，仍然发送。</translation>
    </message>
    <message>
        <source>Both --allow-conflict and --allow-unusual. Nothing lets through two displays given one IP, this computer&apos;s own address, a display on DHCP without a dhcp value, or a display that did not answer.</source>
        <translation>同时使用 --allow-conflict 和 --allow-unusual。两台显示器分配同一个 IP、本机自己的地址、使用 DHCP 但没有 dhcp 值的显示器，以及没有应答的显示器，任何选项都不会放行。</translation>
    </message>
    <message>
        <source>How long each display has, after its request, to report its new values in the searches sent once a second to every display at once; long enough for a display that restarts to take them (default 30).</source>
        <translation>每台显示器在请求发出后报告新值的最长秒数（每秒向所有显示器发送一次搜索）；足够让重启的显示器生效（默认 30）。</translation>
    </message>
    <message>
        <source>The change log to append to (default: changes.log in the program&apos;s data folder): a line before each request leaves and one with its outcome, separated by tabs.</source>
        <translation>追加记录的修改记录文件（默认：程序数据文件夹中的 changes.log）：每个请求发出前记一行，得到结果后再记一行，以制表符分隔。</translation>
    </message>
    <message>
        <source>force column</source>
        <translation>force 列</translation>
    </message>
    <message>
        <source>Then search once a second until the display, having missed a search, answers again, at most this long; exit 1 when it does not.</source>
        <translation>随后每秒搜索一次，直到显示器在错过一次搜索后再次应答，最长为该秒数；没有应答时退出状态为 1。</translation>
    </message>
    <message>
        <source>no display with MAC %1 answered</source>
        <translation>没有 MAC 为 %1 的显示器应答</translation>
    </message>
    <message>
        <source>%1: restart sent</source>
        <translation>%1：已发送重启请求</translation>
    </message>
    <message>
        <source>%1: back after %2 s, ip %3</source>
        <translation>%1：%2 秒后恢复应答，IP %3</translation>
    </message>
    <message>
        <source>%1: restart sent, but it answered every search since: it did not restart</source>
        <translation>%1：已发送重启请求，但之后每次搜索它都应答了：没有重启</translation>
    </message>
    <message>
        <source>quenvo: the restart request could not be sent: %1</source>
        <translation>quenvo：无法发送重启请求：%1</translation>
    </message>
    <message>
        <source>%1: no answer within %2 s</source>
        <translation>%1：%2 秒内无应答</translation>
    </message>
    <message>
        <source>line</source>
        <translation>行</translation>
    </message>
    <message>
        <source>status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>The receive queue to ask the system for, in bytes (default %1; 0 keeps the system&apos;s own). Replies that find it full are lost, and a search says how many.</source>
        <translation>向系统申请的接收队列大小，单位字节（默认 %1；0 保留系统自己的大小）。队列满时到达的应答会丢失，搜索会报告丢失了多少。</translation>
    </message>
    <message>
        <source>--%1 &quot;%2&quot; is no number of bytes</source>
        <translation>--%1 “%2”不是字节数</translation>
    </message>
    <message>
        <source>quenvo: %1 replies were lost because the receive queue was full; the list is incomplete. Search again; if it recurs, raise the queue&apos;s cap as root: sysctl -w net.core.rmem_max=%2</source>
        <translation>quenvo：接收队列已满，丢失了 %1 个应答，列表不完整。请再搜索一次；经常发生时以 root 加大接收队列上限：sysctl -w net.core.rmem_max=%2</translation>
    </message>
    <message>
        <source>Search again and again and print one JSON line per change until interrupted: &quot;event&quot; is appeared, changed or offline (not heard for three searches in a row), then the display&apos;s fields as json prints them.</source>
        <translation>反复搜索，每有变化打印一行 JSON，直到被中断：“event”为 appeared（出现）、changed（变化）或 offline（连续三轮搜索没有应答），其后是与 json 格式相同的显示器字段。</translation>
    </message>
    <message>
        <source>With --watch, the time between searches (default 15).</source>
        <translation>与 --watch 一起使用：两次搜索之间的间隔（默认 15）。</translation>
    </message>
    <message>
        <source>--watch prints changes as they come and saves no --output</source>
        <translation>--watch 随时打印变化，不保存 --output 文件</translation>
    </message>
    <message>
        <source>quenvo: %1 more datagrams came after %2 replies and were not read: a search lists at most %2, as the window does</source>
        <translation>quenvo：收到 %2 个应答后又到达 %1 个数据报，未读取：与窗口一样，一次搜索最多列出 %2 台</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>本机网卡</translation>
    </message>
    <message>
        <source>not on this computer&apos;s networks</source>
        <translation>不在本机网段</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>0 a fixed address, 1 DHCP</source>
        <translation>0 固定地址，1 DHCP</translation>
    </message>
    <message>
        <source>1: this row&apos;s problems that can be let through are</source>
        <translation>1：放行该行可放行的问题</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1和 %2</translation>
    </message>
    <message>
        <source>%1 (or %2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>The first row names the columns, in any order and case: %1; the usual Chinese titles of these columns are understood too. The other columns of search --format csv and of a saved list (%2 and their Chinese titles) are ignored; any other header refuses the plan with the nearest known one. A list saved by Save as Excel or by search --output is read as it is, the subnet mask from column I; one whose columns were moved is refused. Only mac is required; an empty cell keeps the display&apos;s current value.</source>
        <translation>第一行为列名，顺序和大小写不限：%1。search --format csv 和已保存列表的其他列（%2）被忽略；其他列名会使计划被拒绝，并提示最接近的已知列名。“保存为Excel”或 search --output 保存的列表可以直接读取，子网掩码取自第 I 列；列被移动过的列表会被拒绝。只有 mac 是必需的；空单元格保留显示器的现值。</translation>
    </message>
    <message>
        <source>the file-format module %1 is not there</source>
        <translation>文件格式模块 %1 不存在</translation>
    </message>
    <message>
        <source>the file-format module cannot be loaded: %1</source>
        <translation>无法加载文件格式模块：%1</translation>
    </message>
    <message>
        <source>How long the search that finds the displays collects replies (default 2).</source>
        <translation>搜索显示器时收集应答的秒数（默认 2）。</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>选项：</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>参数：</translation>
    </message>
    <message>
        <source>Quenvo %1: finds the elevator floor-indicator displays on a network segment and changes their network settings.</source>
        <translation>Quenvo %1：搜索网段上的电梯楼层显示器，并修改其网络参数。</translation>
    </message>
    <message>
        <source>opens the window.</source>
        <translation>打开窗口。</translation>
    </message>
    <message>
        <source>prints this reference; quenvo COMMAND --help one command.</source>
        <translation>打印本说明；quenvo 命令 --help 打印一个命令的说明。</translation>
    </message>
    <message>
        <source>prints the version.</source>
        <translation>打印版本。</translation>
    </message>
    <message>
        <source>Search the segment and list every display that answers, in order of arrival. --format csv starts with this header row, whose names json uses too:
number,name,ip,mac,gateway,dhcp,model,mask,interface</source>
        <translation>搜索网段，按到达顺序列出每台应答的显示器。--format csv 以下面的标题行开头，json 也使用这些名称：
number,name,ip,mac,gateway,dhcp,model,mask,interface</translation>
    </message>
    <message>
        <source>try &apos;quenvo --help&apos;</source>
        <translation>请参阅 quenvo --help</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; goes after its command; %2</source>
        <translation>选项“%1”应写在命令之后；%2</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;; %2</source>
        <translation>未知选项“%1”；%2</translation>
    </message>
    <message>
        <source>--lang chooses the language of a command, as in &apos;quenvo --lang en search&apos;; %1</source>
        <translation>--lang 选择命令的语言，例如 quenvo --lang zh search；%1</translation>
    </message>
    <message>
        <source>table: aligned columns as the window shows them, a display listed twice, an IP that two displays report and one outside every subnet of the interface it answered on marked under Notes; csv: UTF-8 with the header row above, ready to be edited into a plan; json: one object per line with the same names. csv and json print each reply as it arrives (default table).</source>
        <translation>table：与窗口一样以对齐的列显示，重复列出的显示器、两台显示器报告的同一 IP 以及不在应答所经本机网卡任何网段内的 IP 在“备注”中标出；csv：带上面标题行的 UTF-8，可直接改写成计划文件；json：每行一个对象，名称相同。csv 和 json 在应答到达时即打印（默认 table）。</translation>
    </message>
    <message>
        <source>the window needs a display and has none (DISPLAY and WAYLAND_DISPLAY are unset); the commands run without one: quenvo --help</source>
        <translation>窗口需要图形显示，但这里没有（DISPLAY 和 WAYLAND_DISPLAY 均未设置）；命令无需图形显示：quenvo --help</translation>
    </message>
    <message>
        <source>&lt;displays&apos; subnet&gt;/24</source>
        <translation>&lt;设备网段&gt;/24</translation>
    </message>
    <message>
        <source>&lt;interface&gt;</source>
        <translation>&lt;网卡&gt;</translation>
    </message>
    <message>
        <source>quenvo: this computer&apos;s reverse-path filter (rp_filter) dropped about %1 answers: displays in a subnet no route leads to are not listed. To list them, whatever the filter&apos;s mode, add a route to the displays&apos; subnet on the interface they are plugged into, as root (it lasts until the interface goes down): %2</source>
        <translation>quenvo：本机的反向路径过滤（rp_filter）约丢弃了 %1 个应答：本机没有路由通往的网段中的设备未列出。要列出它们（任何过滤模式下都有效），请以 root 在接设备的网卡上加一条到设备网段的路由（网卡断开前有效）：%2</translation>
    </message>
    <message>
        <source>no route leads to %1, so the reverse-path filter of %2 drops its answers</source>
        <translation>本机没有通往 %1 的路由，网卡 %2 的反向路径过滤丢弃其应答</translation>
    </message>
    <message>
        <source>the route to %1 leaves through %3, so the strict reverse-path filter of %2 drops its answers</source>
        <translation>本机通往 %1 的路由走网卡 %3，网卡 %2 的严格反向路径过滤丢弃其应答</translation>
    </message>
    <message>
        <source>%1. Fix, as root (lasts until the interface goes down): %2</source>
        <translation>%1。修复（需要 root，网卡断开前有效）：%2</translation>
    </message>
    <message>
        <source>sent; this computer cannot receive its answers: %1</source>
        <translation>已发送，本机收不到其应答：%1</translation>
    </message>
    <message>
        <source>out of this computer&apos;s reach once changed: %1</source>
        <translation>修改后本机收不到其应答：%1</translation>
    </message>
    <message>
        <source>Search, change and confirm only through this network card (e.g. eth0); repeat it for several. Default: every card that is up.</source>
        <translation>只通过这块网卡（如 eth0）搜索、修改和确认；多块网卡时重复此选项。默认：所有已启用的网卡。</translation>
    </message>
    <message>
        <source>--%1 &quot;%2&quot; is no network card that is up; these are: %3</source>
        <translation>--%1 “%2”不是已启用的网卡；已启用的网卡：%3</translation>
    </message>
</context>
</TS>
