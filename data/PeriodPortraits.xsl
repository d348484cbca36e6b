<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>
  <!-- The portrait of a period: the archive's text. -->
  <xsl:template match="/Portrait">
    <html>
      <head><style>body { font-family: serif; font-size: 28px; margin: 16px 32px; } .pages { color: #555; font-size: 20px; text-align: center; }</style></head>
      <body><xsl:apply-templates/></body>
    </html>
  </xsl:template>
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
