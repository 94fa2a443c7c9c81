<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AccessibleDescriptions</name>
    <message>
        <source>%1 第%2段</source>
        <translation>%1, part %2</translation>
    </message>
    <message>
        <source>%1的第%2段，0到255</source>
        <translation>Part %2 of the %1, 0 to 255</translation>
    </message>
    <message>
        <source>清空列表，在本机的每个网络上广播搜索显示器（F5）</source>
        <translation>Empties the list and searches for displays on every network of this computer (F5)</translation>
    </message>
    <message>
        <source>在浏览器中打开当前行显示器的网页</source>
        <translation>Opens the current row&apos;s display&apos;s web page in the browser</translation>
    </message>
    <message>
        <source>修改当前行显示器的IP地址、子网掩码和网关（在列表中按回车）</source>
        <translation>Changes the current row&apos;s display&apos;s IP address, subnet mask and gateway (Enter in the list)</translation>
    </message>
    <message>
        <source>重启选中的显示器</source>
        <translation>Restarts the selected display</translation>
    </message>
    <message>
        <source>把列表保存为Excel工作簿（Ctrl+S）</source>
        <translation>Saves the list as an Excel workbook (Ctrl+S)</translation>
    </message>
    <message>
        <source>设备列表</source>
        <translation>Display list</translation>
    </message>
    <message>
        <source>搜索到的显示器，每行一台：序号、设备IP地址、MAC地址、网关、DHCP和设备型号。回车修改网络参数，Ctrl+C复制当前行</source>
        <translation>The displays found, one per row: number, IP address, MAC address, gateway, DHCP and model. Enter changes the network settings, Ctrl+C copies the current row</translation>
    </message>
    <message>
        <source>搜索到的显示器数量</source>
        <translation>The number of displays found</translation>
    </message>
    <message>
        <source>搜索服务的状态</source>
        <translation>The state of the search service</translation>
    </message>
    <message>
        <source>显示器的MAC地址</source>
        <translation>The display&apos;s MAC address</translation>
    </message>
    <message>
        <source>显示器的设备类型</source>
        <translation>The display&apos;s model</translation>
    </message>
    <message>
        <source>把这些网络参数发送给显示器</source>
        <translation>Sends these network settings to the display</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>显示器的新IP地址</source>
        <translation>The display&apos;s new IP address</translation>
    </message>
    <message>
        <source>子网掩码</source>
        <translation>Subnet mask</translation>
    </message>
    <message>
        <source>显示器的新子网掩码</source>
        <translation>The display&apos;s new subnet mask</translation>
    </message>
    <message>
        <source>网关</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>显示器的新网关</source>
        <translation>The display&apos;s new gateway</translation>
    </message>
    <message>
        <source>上一个命令做了什么</source>
        <translation>What the last command did</translation>
    </message>
    <message>
        <source>设备名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>显示器的名称，最多64字节（一个汉字占2字节）</source>
        <translation>The display&apos;s name, at most 64 bytes (a Chinese character takes 2)</translation>
    </message>
    <message>
        <source>显示器从网络自动获取IP地址（DHCP）</source>
        <translation>The display takes its IP address from the network (DHCP)</translation>
    </message>
    <message>
        <source>显示器使用下面填写的IP地址、子网掩码和网关</source>
        <translation>The display uses the IP address, subnet mask and gateway entered below</translation>
    </message>
</context>
<context>
    <name>AddressChecks</name>
    <message>
        <source>IP地址是子网的网络地址或广播地址，不能分给设备。</source>
        <translation>The IP address is the subnet&apos;s network or broadcast address; no display can have it.</translation>
    </message>
    <message>
        <source>IP地址是保留地址（0.x、127.x、组播或广播），不能分给设备。</source>
        <translation>The IP address is reserved (0.x, 127.x, multicast or broadcast); no display can have it.</translation>
    </message>
    <message>
        <source>子网掩码无效，应为连续的1，如255.255.255.0。</source>
        <translation>The subnet mask is not valid: its ones must be contiguous, as in 255.255.255.0.</translation>
    </message>
    <message>
        <source>网关不在IP地址的子网内。</source>
        <translation>The gateway is not in the IP address&apos;s subnet.</translation>
    </message>
    <message>
        <source>网关与IP地址相同。</source>
        <translation>The gateway is the IP address itself.</translation>
    </message>
</context>
<context>
    <name>Browser</name>
    <message>
        <source>无法打开浏览器，请手动访问：%1</source>
        <translation>No browser could be opened; please visit this address by hand: %1</translation>
    </message>
</context>
<context>
    <name>ChangePreview</name>
    <message>
        <source>%1（DHCP）</source>
        <translation>%1 (DHCP)</translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>%1（已强制）</source>
        <translation>%1 (forced)</translation>
    </message>
</context>
<context>
    <name>DeviceColumn</name>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>设备名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>设备IP地址</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>MAC地址</source>
        <translation>MAC address</translation>
    </message>
    <message>
        <source>网关</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>设备型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>子网掩码</source>
        <translation>Subnet mask</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>本机网卡</source>
        <translation>Interface</translation>
    </message>
</context>
<context>
    <name>DeviceRow</name>
    <message>
        <source>开启</source>
        <translation>on</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>off</translation>
    </message>
</context>
<context>
    <name>DeviceTable</name>
    <message>
        <source>不在本机网段：本机网卡 %1 上没有与设备同一网段的地址，打不开设备网页</source>
        <translation>Not on this computer&apos;s networks: interface %1 has no address in the display&apos;s subnet, so its web page cannot be opened</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>离线：连续 %1 轮搜索没有应答</source>
        <translation>Offline: no answer to %1 searches in a row</translation>
    </message>
</context>
<context>
    <name>DeviceWarnings</name>
    <message>
        <source>%1等%2台设备</source>
        <translation>%1 and others, %2 displays in all</translation>
    </message>
    <message>
        <source>IP地址冲突：%1</source>
        <translation>IP address conflict: %1</translation>
    </message>
    <message>
        <source>重复应答</source>
        <translation>Answered more than once</translation>
    </message>
    <message>
        <source>、</source>
        <comment>between names</comment>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>DeviceWebPage</name>
    <message>
        <source>%1 表示“本网络”，不是设备能有的地址</source>
        <translation>%1 means &quot;this network&quot;; no display can have it</translation>
    </message>
    <message>
        <source>%1 是本机的回环地址，不是设备能有的地址</source>
        <translation>%1 is this computer&apos;s loopback address; no display can have it</translation>
    </message>
    <message>
        <source>%1 是组播地址，不是设备能有的地址</source>
        <translation>%1 is a multicast address; no display can have it</translation>
    </message>
    <message>
        <source>%1 是广播地址，不是设备能有的地址</source>
        <translation>%1 is a broadcast address; no display can have it</translation>
    </message>
    <message>
        <source>设备报告的 IP 地址“%1”不是 IPv4 地址</source>
        <translation>The IP address the display reported, &quot;%1&quot;, is no IPv4 address</translation>
    </message>
</context>
<context>
    <name>DisplayName</name>
    <message>
        <source>%1（%2）</source>
        <comment>name (MAC)</comment>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>DisplayStates</name>
    <message>
        <source>发送失败（%1）</source>
        <translation>Sending failed (%1)</translation>
    </message>
    <message>
        <source>等待确认…</source>
        <translation>Waiting for confirmation…</translation>
    </message>
    <message>
        <source>已确认</source>
        <translation>Confirmed</translation>
    </message>
    <message>
        <source>应答值不符：%1</source>
        <translation>Answered with other values: %1</translation>
    </message>
    <message>
        <source>未应答</source>
        <translation>No answer</translation>
    </message>
    <message>
        <source>已拒绝：%1</source>
        <translation>Refused: %1</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>等待重启…</source>
        <translation>Waiting for the restart…</translation>
    </message>
    <message>
        <source>已重启</source>
        <translation>Restarted</translation>
    </message>
    <message>
        <source>未见重启</source>
        <translation>No restart seen</translation>
    </message>
    <message>
        <source>IP地址 %1</source>
        <translation>IP address %1</translation>
    </message>
    <message>
        <source>子网掩码 %1</source>
        <translation>subnet mask %1</translation>
    </message>
    <message>
        <source>网关 %1</source>
        <translation>gateway %1</translation>
    </message>
    <message>
        <source>DHCP 开启</source>
        <translation>DHCP on</translation>
    </message>
    <message>
        <source>DHCP 关闭</source>
        <translation>DHCP off</translation>
    </message>
    <message>
        <source>名称 %1</source>
        <translation>name %1</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>已发送，本机收不到其应答</source>
        <translation>sent; this computer cannot receive its answers</translation>
    </message>
    <message>
        <source>已发送，本机收不到其应答：%1</source>
        <translation>sent; this computer cannot receive its answers: %1</translation>
    </message>
    <message>
        <source>本机没有通往 %1 的路由，网卡 %2 的反向路径过滤丢弃其应答</source>
        <translation>no route leads to %1, so the reverse-path filter of %2 drops its answers</translation>
    </message>
    <message>
        <source>本机通往 %1 的路由走网卡 %3，网卡 %2 的严格反向路径过滤丢弃其应答</source>
        <translation>the route to %1 leaves through %3, so the strict reverse-path filter of %2 drops its answers</translation>
    </message>
    <message>
        <source>%1。修复（需要 root，网卡断开前有效）：%2</source>
        <translation>%1. Fix, as root (lasts until the card goes down): %2</translation>
    </message>
</context>
<context>
    <name>HelpCommands</name>
    <message>
        <source>找不到使用说明：%1</source>
        <translation>The user guide is not installed: %1</translation>
    </message>
    <message>
        <source>Quenvo %1
搜索并设置网络电梯楼层显示器。

许可证：GPL-3.0-or-later（GNU 通用公共许可证第 3 版或更新版本）。本软件是自由软件，可以自由修改和再发布；在法律允许的范围内不提供任何担保。

设置保存在：%2
修改记录保存在：%3</source>
        <translation>Quenvo %1
Finds and sets up networked elevator floor displays.

License: GPL-3.0-or-later (GNU General Public License, version 3 or later). This is free software: you are free to change and redistribute it. There is no warranty, to the extent permitted by law.

Settings are kept in: %2
The change log is kept in: %3</translation>
    </message>
</context>
<context>
    <name>LanguageMenu</name>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>网络电梯楼显IP列表</source>
        <translation>Elevator floor display IP list</translation>
    </message>
</context>
<context>
    <name>ProblemWording</name>
    <message>
        <source>设备未应答搜索。</source>
        <translation>The display did not answer the search.</translation>
    </message>
    <message>
        <source>同一设备出现了两次。</source>
        <translation>The same display appears twice.</translation>
    </message>
    <message>
        <source>IP地址%1也分给了第%2行的%3。</source>
        <translation>The IP address %1 is also given to %3 on line %2.</translation>
    </message>
    <message>
        <source>IP地址%1也分给了%2。</source>
        <translation>The IP address %1 is also given to %2.</translation>
    </message>
    <message>
        <source>IP地址%1是本机的地址。</source>
        <translation>The IP address %1 is this computer&apos;s own.</translation>
    </message>
    <message>
        <source>设备使用DHCP：要给它固定地址，请把DHCP设为0。</source>
        <translation>The display uses DHCP: set DHCP to 0 to give it a fixed address.</translation>
    </message>
    <message>
        <source>缺少IP地址或子网掩码。</source>
        <translation>The IP address or the subnet mask is missing.</translation>
    </message>
    <message>
        <source>名称含有设备无法保存的字符。</source>
        <translation>The name has characters a display cannot store.</translation>
    </message>
    <message>
        <source>设备名称过长，列表中只有它的开头：请先给它一个新名称。</source>
        <translation>The display&apos;s name is too long to be listed whole: give it a new name first.</translation>
    </message>
    <message>
        <source>IP地址%1已被%2使用。</source>
        <translation>The IP address %1 is in use by %2.</translation>
    </message>
</context>
<context>
    <name>ReceiveQueue</name>
    <message>
        <source>接收队列只有 %1 KiB（请求 %2 KiB）：大量设备同时应答时会丢失应答。修复：sysctl -w net.core.rmem_max=%3（需要 root）；安装包在 /usr/lib/sysctl.d/ 中附带此设置，开机时生效。</source>
        <translation>The receive queue holds only %1 KiB (%2 KiB asked for): answers are lost when many displays answer at once. Fix: sysctl -w net.core.rmem_max=%3 (as root); the package brings this setting in /usr/lib/sysctl.d/, applied at boot.</translation>
    </message>
    <message>
        <source>本次搜索丢失了 %1 个应答（接收队列已满），列表不完整：请再搜索一次。经常发生时加大接收队列：sysctl -w net.core.rmem_max=%2（需要 root）。</source>
        <translation>This search lost %1 answers (the receive queue was full), so the list is incomplete: please search again. If it happens often, enlarge the receive queue: sysctl -w net.core.rmem_max=%2 (as root).</translation>
    </message>
</context>
<context>
    <name>ReversePath</name>
    <message>
        <source>本次搜索中本机的反向路径过滤（rp_filter）约丢弃了 %1 个应答：本机没有路由通往的网段中的设备的应答到不了本程序，列表不完整。修复（任何过滤模式下都有效）：在接设备的网卡上加一条到设备网段的路由（需要 root，网卡断开前有效）：
%2</source>
        <translation>This search, this computer&apos;s reverse-path filter (rp_filter) dropped about %1 answers: answers from displays in a subnet no route leads to do not reach the program, and the list is incomplete. The fix, in every filter mode: a route to the displays&apos; subnet on the network card they are plugged into (needs root, lasts until the card goes down):
%2</translation>
    </message>
</context>
<context>
    <name>SaveFailure</name>
    <message>
        <source>表格有 %1 行，而 %2 文件最多容纳 %3 行；请保存为 .xlsx 文件</source>
        <translation>The table has %1 rows, and a %2 file holds at most %3; please save as an .xlsx file</translation>
    </message>
    <message>
        <source>表格有 %1 行，而 %2 文件最多容纳 %3 行</source>
        <translation>The table has %1 rows, and a %2 file holds at most %3</translation>
    </message>
</context>
<context>
    <name>SaveFile</name>
    <message>
        <source>无法在文件夹“%1”中创建文件：%2</source>
        <translation>Cannot create a file in the folder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>写入文件失败：%1</source>
        <translation>Writing the file failed: %1</translation>
    </message>
    <message>
        <source>无法以“%1”为名保存：%2</source>
        <translation>Cannot save as &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>单元格 %1 有 %2 个字符，超过了单元格能容纳的 %3 个字符</source>
        <translation>Cell %1 has %2 characters, more than the %3 a cell can hold</translation>
    </message>
    <message>
        <source>表格的内容超过了 .xls 文件能容纳的 4 GB；请保存为 .xlsx 文件</source>
        <translation>The table holds more than the 4 GB an .xls file can; save it as an .xlsx file</translation>
    </message>
    <message>
        <source>xlsx 文件没有完整写出（临时文件夹所在的磁盘可能已满）</source>
        <translation>The xlsx file was not written completely (the disk of the temporary folder may be full)</translation>
    </message>
    <message>
        <source>无法写入 xlsx 文件：%1</source>
        <translation>Cannot write the xlsx file: %1</translation>
    </message>
    <message>
        <source>无法创建 xlsx 工作簿</source>
        <translation>Cannot create the xlsx workbook</translation>
    </message>
    <message>
        <source>无法创建工作表</source>
        <translation>Cannot create the worksheet</translation>
    </message>
    <message>
        <source>命名管道</source>
        <translation>a named pipe</translation>
    </message>
    <message>
        <source>设备</source>
        <translation>a device</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>套接字</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>特殊文件</source>
        <translation>a special file</translation>
    </message>
    <message>
        <source>无法以“%1”为名保存：“%2”是%3，保存只替换普通文件</source>
        <translation>Cannot save as &quot;%1&quot;: &quot;%2&quot; is %3; saving only replaces regular files</translation>
    </message>
    <message>
        <source>无法以“%1”为名保存：符号链接指向共享文件夹“%2”中还不存在的“%3”</source>
        <translation>Cannot save as &quot;%1&quot;: the symbolic link leads to &quot;%3&quot;, which does not exist yet in the shared folder &quot;%2&quot;</translation>
    </message>
    <message>
        <source>无法以“%1”为名保存：“%2”是共享文件夹中属于他人的符号链接，不跟随它</source>
        <translation>Cannot save as &quot;%1&quot;: &quot;%2&quot; is another user&apos;s symbolic link in a shared folder and is not followed</translation>
    </message>
    <message>
        <source>无法以“%1”为名保存：读不出符号链接“%2”</source>
        <translation>Cannot save as &quot;%1&quot;: the symbolic link &quot;%2&quot; cannot be read</translation>
    </message>
    <message>
        <source>“%1”是一串走不到头的符号链接</source>
        <translation>&quot;%1&quot; is a chain of symbolic links that never ends</translation>
    </message>
</context>
<context>
    <name>SocketFailure</name>
    <message>
        <source>Interrupted system call.</source>
        <translation>Interrupted system call.</translation>
    </message>
    <message>
        <source>Bad file number.</source>
        <translation>Bad file number.</translation>
    </message>
    <message>
        <source>Access denied.</source>
        <translation>Access denied.</translation>
    </message>
    <message>
        <source>Bad address.</source>
        <translation>Bad address.</translation>
    </message>
    <message>
        <source>Invalid argument.</source>
        <translation>Invalid argument.</translation>
    </message>
    <message>
        <source>Too many open files.</source>
        <translation>Too many open files.</translation>
    </message>
    <message>
        <source>Operation would block.</source>
        <translation>Operation would block.</translation>
    </message>
    <message>
        <source>Socket operation on non-socket.</source>
        <translation>Socket operation on non-socket.</translation>
    </message>
    <message>
        <source>Destination address required.</source>
        <translation>Destination address required.</translation>
    </message>
    <message>
        <source>Message too long.</source>
        <translation>Message too long.</translation>
    </message>
    <message>
        <source>Protocol wrong type for socket.</source>
        <translation>Protocol wrong type for socket.</translation>
    </message>
    <message>
        <source>Bad protocol option.</source>
        <translation>Bad protocol option.</translation>
    </message>
    <message>
        <source>Protocol not supported.</source>
        <translation>Protocol not supported.</translation>
    </message>
    <message>
        <source>Socket type not supported.</source>
        <translation>Socket type not supported.</translation>
    </message>
    <message>
        <source>Operation not supported on socket.</source>
        <translation>Operation not supported on socket.</translation>
    </message>
    <message>
        <source>Address family not supported by protocol family.</source>
        <translation>Address family not supported by protocol family.</translation>
    </message>
    <message>
        <source>Address already in use.</source>
        <translation>Address already in use.</translation>
    </message>
    <message>
        <source>Cannot assign requested address.</source>
        <translation>Cannot assign requested address.</translation>
    </message>
    <message>
        <source>Network is down.</source>
        <translation>Network is down.</translation>
    </message>
    <message>
        <source>Network is unreachable.</source>
        <translation>Network is unreachable.</translation>
    </message>
    <message>
        <source>Net dropped connection or reset.</source>
        <translation>Net dropped connection or reset.</translation>
    </message>
    <message>
        <source>Software caused connection abort.</source>
        <translation>Software caused connection abort.</translation>
    </message>
    <message>
        <source>Connection reset by peer.</source>
        <translation>Connection reset by peer.</translation>
    </message>
    <message>
        <source>No buffer space available.</source>
        <translation>No buffer space available.</translation>
    </message>
    <message>
        <source>Socket is already connected.</source>
        <translation>Socket is already connected.</translation>
    </message>
    <message>
        <source>Socket is not connected.</source>
        <translation>Socket is not connected.</translation>
    </message>
    <message>
        <source>Connection timed out.</source>
        <translation>Connection timed out.</translation>
    </message>
    <message>
        <source>Connection refused.</source>
        <translation>Connection refused.</translation>
    </message>
    <message>
        <source>Host is down.</source>
        <translation>Host is down.</translation>
    </message>
    <message>
        <source>No route to host.</source>
        <translation>No route to host.</translation>
    </message>
    <message>
        <source>Cannot allocate socket.</source>
        <translation>Cannot allocate socket.</translation>
    </message>
    <message>
        <source>Could not bind socket. Address and port are already in use.</source>
        <translation>Could not bind socket. Address and port are already in use.</translation>
    </message>
    <message>
        <source>Package Size Too Big.</source>
        <translation>Package Size Too Big.</translation>
    </message>
    <message>
        <source>Not all bytes sent.</source>
        <translation>Not all bytes sent.</translation>
    </message>
    <message>
        <source>Thread creation error: %1</source>
        <translation>Thread creation error: %1</translation>
    </message>
    <message>
        <source>Socket Error # %1<byte value="xd"/>
%2</source>
        <translation>Socket Error # %1<byte value="xd"/>
%2</translation>
    </message>
</context>
<context>
    <name>WindowFileFormats</name>
    <message>
        <source>找不到文件格式模块 %1。</source>
        <translation>The file-format module %1 is not there.</translation>
    </message>
    <message>
        <source>无法加载文件格式模块：%1</source>
        <translation>The file-format module cannot be loaded: %1</translation>
    </message>
</context>
<context>
    <name>quenvo::ChangeRunDialog</name>
    <message>
        <source>起始IP地址：</source>
        <translation>First IP address:</translation>
    </message>
    <message>
        <source>子网掩码：</source>
        <translation>Mask:</translation>
    </message>
    <message>
        <source>网关：</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>MAC地址</source>
        <translation>MAC address</translation>
    </message>
    <message>
        <source>当前IP → 新IP</source>
        <translation>Current IP → new IP</translation>
    </message>
    <message>
        <source>问题</source>
        <translation>Problems</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>起始IP地址</source>
        <translation>First IP address</translation>
    </message>
    <message>
        <source>子网掩码</source>
        <translation>Subnet mask</translation>
    </message>
    <message>
        <source>网关</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>进度</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>批量修改</source>
        <translation>Batch change</translation>
    </message>
    <message>
        <source>执行计划：%1</source>
        <translation>Carry out plan: %1</translation>
    </message>
    <message>
        <source>已发送 %1 / %2</source>
        <translation>Sent %1 of %2</translation>
    </message>
</context>
<context>
    <name>quenvo::MainWindow</name>
    <message>
        <source>设备列表已满：最多列出 %1 台设备（一张 Excel 工作表的行数），之后的回复未列出。</source>
        <translation>The list is full: it holds at most %1 displays (the rows of one Excel sheet); later answers are not listed.</translation>
    </message>
    <message>
        <source>搜索设备</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>登录设备</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>修改网络参数</source>
        <translation>Network settings</translation>
    </message>
    <message>
        <source>重启设备</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>保存为Excel</source>
        <translation>Save as Excel</translation>
    </message>
    <message>
        <source>服务已开启！监听端口：%1</source>
        <translation>Service started; port %1</translation>
    </message>
    <message>
        <source>服务开启失败！</source>
        <translation>The service could not be started!</translation>
    </message>
    <message>
        <source>设备数量：</source>
        <translation>Displays: </translation>
    </message>
    <message>
        <source>无法登录设备：%1</source>
        <translation>Cannot log in to the display: %1</translation>
    </message>
    <message>
        <source>请选择设备</source>
        <translation>Please select a display</translation>
    </message>
    <message>
        <source>

仍要修改吗？</source>
        <translation>

Change it anyway?</translation>
    </message>
    <message>
        <source>保存失败：%1
%2</source>
        <translation>Saving failed: %1
%2</translation>
    </message>
    <message>
        <source>要重启 %1 吗？</source>
        <translation>Restart %1?</translation>
    </message>
    <message>
        <source>不再询问</source>
        <translation>Don&apos;t ask again</translation>
    </message>
    <message>
        <source>已向 %1 发送重启</source>
        <translation>Restart sent to %1</translation>
    </message>
    <message>
        <source>已向 %1 发送网络参数</source>
        <translation>Network settings sent to %1</translation>
    </message>
    <message>
        <source>已保存到 %1</source>
        <translation>Saved to %1</translation>
    </message>
    <message>
        <source>打开计划…</source>
        <translation>Open plan…</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>批量修改…</source>
        <translation>Batch change…</translation>
    </message>
    <message>
        <source>使用说明</source>
        <translation>User guide</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>设备</source>
        <translation>Displays</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>正在修改设备，尚未全部确认。停止并退出吗？</source>
        <translation>Displays are being changed and not all are confirmed yet. Stop and quit?</translation>
    </message>
    <message>
        <source>子网掩码无效。</source>
        <translation>The subnet mask is not valid.</translation>
    </message>
    <message>
        <source>起始IP地址不是该子网中可用的主机地址。</source>
        <translation>The first IP address is no usable host address of the subnet.</translation>
    </message>
    <message>
        <source>从起始IP地址到子网末尾只有 %1 个空闲地址，不够 %2 台设备。</source>
        <translation>From the first IP address to the end of the subnet there are only %1 free addresses, not enough for %2 displays.</translation>
    </message>
    <message>
        <source>修改日志无法写入：%1</source>
        <translation>The change log cannot be written: %1</translation>
    </message>
    <message>
        <source>正在确认其他设备的修改，请稍候再修改。</source>
        <translation>Other displays&apos; changes are being confirmed; please change this one afterwards.</translation>
    </message>
    <message>
        <source>无法修改：
%1</source>
        <translation>Cannot change:
%1</translation>
    </message>
    <message>
        <source>设备未报告DHCP状态：将以固定地址发送（DHCP 0）。</source>
        <translation>The display reported no DHCP state: it will be sent a fixed address (DHCP 0).</translation>
    </message>
    <message>
        <source>正在确认其他设备的修改，请稍候再重启。</source>
        <translation>Other displays&apos; changes are being confirmed; please restart afterwards.</translation>
    </message>
    <message>
        <source>重启以下 %1 台设备吗？
%2</source>
        <translation>Restart these %1 displays?
%2</translation>
    </message>
    <message>
        <source>已向 %1 台设备发送重启</source>
        <translation>Restart sent to %1 displays</translation>
    </message>
    <message>
        <source>正在确认其他设备的修改，请稍候。</source>
        <translation>Other displays&apos; changes are being confirmed; please wait.</translation>
    </message>
    <message>
        <source>请填写起始IP地址、子网掩码和网关。</source>
        <translation>Please enter the first IP address, the subnet mask and the gateway.</translation>
    </message>
    <message>
        <source>没有勾选任何设备。</source>
        <translation>No display is ticked.</translation>
    </message>
    <message>
        <source>正在修改…</source>
        <translation>Changing…</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>已发送 %1 台，已确认 %2 台。</source>
        <translation>Sent to %1 displays, %2 confirmed.</translation>
    </message>
    <message>
        <source>
未确认的设备（%1 台）：
</source>
        <translation>
Displays not confirmed (%1):
</translation>
    </message>
    <message>
        <source>
…另有 %1 台</source>
        <translation>
… and %1 more</translation>
    </message>
    <message>
        <source>计划 (*.csv *.xlsx *.xls)</source>
        <translation>Plans (*.csv *.xlsx *.xls)</translation>
    </message>
    <message>
        <source>无法读取计划：%1</source>
        <translation>Cannot read the plan: %1</translation>
    </message>
    <message>
        <source>（在线 %1）</source>
        <translation> (%1 online)</translation>
    </message>
    <message>
        <source>无法打开设备网页：设备地址 %1 不在本机网卡 %2 的网段内，本机到不了它。</source>
        <translation>Cannot open the display&apos;s web page: its address %1 is not in the subnet of interface %2, so this computer cannot reach it.</translation>
    </message>
    <message>
        <source>复制命令</source>
        <translation>Copy command</translation>
    </message>
    <message>
        <source>

办法一：把设备地址改为本机网段内的空闲地址 %1（子网掩码 %2）。</source>
        <translation>

Fix one: change the display&apos;s address to %1, free in this computer&apos;s subnet (subnet mask %2).</translation>
    </message>
    <message>
        <source>修改设备地址</source>
        <translation>Change the display&apos;s address</translation>
    </message>
    <message>
        <source>

办法二：给本机加一个设备网段的地址（需要 root）：
%1</source>
        <translation>

Fix two: give this computer an address in the display&apos;s subnet (as root):
%1</translation>
    </message>
    <message>
        <source>自动刷新</source>
        <translation>Auto refresh</translation>
    </message>
    <message>
        <source>&lt;设备网段&gt;/24</source>
        <translation>&lt;displays&apos; subnet&gt;/24</translation>
    </message>
    <message>
        <source>&lt;网卡&gt;</source>
        <translation>&lt;network card&gt;</translation>
    </message>
    <message>
        <source>修改后本机收不到该设备的应答，无法确认修改：%1</source>
        <translation>Once changed, this computer cannot receive the display&apos;s answers and cannot confirm the change: %1</translation>
    </message>
</context>
<context>
    <name>quenvo::NetworkSettingsDialog</name>
    <message>
        <source>网络参数设置</source>
        <translation>Network settings</translation>
    </message>
    <message>
        <source>MAC地址：</source>
        <translation>MAC:</translation>
    </message>
    <message>
        <source>设备类型：</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>IP地址：</source>
        <translation>IP address:</translation>
    </message>
    <message>
        <source>子网掩码：</source>
        <translation>Mask:</translation>
    </message>
    <message>
        <source>网关：</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>网络参数</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>请填写完整的IP地址。</source>
        <translation>Please enter the whole IP address.</translation>
    </message>
    <message>
        <source>请填写完整的子网掩码。</source>
        <translation>Please enter the whole subnet mask.</translation>
    </message>
    <message>
        <source>请填写完整的网关。</source>
        <translation>Please enter the whole gateway.</translation>
    </message>
    <message>
        <source>设备名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>自动获取</source>
        <translation>Obtain automatically</translation>
    </message>
    <message>
        <source>使用以下IP地址</source>
        <translation>Use this IP address</translation>
    </message>
    <message>
        <source>设备名称中有显示器无法保存的字符，请修改名称。</source>
        <translation>The name has characters a display cannot store; please change it.</translation>
    </message>
    <message>
        <source>设备名称有 %1 字节，超过显示器保存的 %2 字节，可能被截断。

仍要修改吗？</source>
        <translation>The name has %1 bytes, more than the %2 a display stores; it may be cut short.

Change it anyway?</translation>
    </message>
    <message>
        <source>没有可发送的修改：显示器已是自动获取IP地址，名称也未改。</source>
        <translation>Nothing to send: the display already obtains its IP address automatically and the name is unchanged.</translation>
    </message>
</context>
</TS>
