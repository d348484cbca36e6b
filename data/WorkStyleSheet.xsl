<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>
  <!-- A page of a work: its number, with a mark on the side where another
       page follows, and the page's text. -->
  <xsl:template match="/work">
    <html>
      <head><style>body { font-family: serif; font-size: 28px; margin: 16px 32px; } .pages { color: #555; font-size: 20px; text-align: center; }</style></head>
      <body>
        <div class="pages">
          <xsl:if test="PrevPage">&#x25C0; </xsl:if>
          <xsl:if test="PageNumber">&#x2013; <xsl:value-of select="PageNumber"/> &#x2013;</xsl:if>
          <xsl:if test="NextPage"> &#x25B6;</xsl:if>
        </div>
        <xsl:apply-templates select="node()[not(self::PageNumber or self::PrevPage or self::NextPage)]"/>
      </body>
    </html>
  </xsl:template>
  <xsl:template match="pb"/>
  <!-- The archive's own markup is shown as it is, less what would run a
       script or fetch something. -->
  <xsl:template match="script|style|object|embed|iframe|frame|frameset|applet|meta|link|base|form|input|button"/>
  <xsl:template match="@*[starts-with(translate(local-name(), 'ON', 'on'), 'on')]"/>
  <xsl:template match="@href|@src|@action">
    <xsl:variable name="address" select="translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
    <xsl:if test="not(starts-with($address, 'javascript:') or starts-with($address, 'vbscript:') or starts-with($address, 'data:'))">
      <xsl:attribute name="{local-name()}"><xsl:value-of select="."/></xsl:attribute>
    </xsl:if>
  </xsl:template>
  <xsl:template match="*">
    <xsl:element name="{local-name()}"><xsl:apply-templates select="@*|node()"/></xsl:element>
  </xsl:template>
  <xsl:template match="@*">
    <xsl:attribute name="{local-name()}"><xsl:value-of select="."/></xsl:attribute>
  </xsl:template>
  <xsl:template match="comment()|processing-instruction()"/>
</xsl:stylesheet>
